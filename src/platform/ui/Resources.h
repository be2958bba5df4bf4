#pragma once

namespace Resources {
// Registers the application's pictures and sounds (built into the static UI library, whose
// resource data is not linked in unless something names it). Safe to call often.
void ensureRegistered();
} // namespace Resources
