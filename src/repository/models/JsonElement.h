#pragma once

// Light declaration of the decoded JSON value, so record headers need not pull in the decoder.
namespace simdjson::dom {
class element;
}

namespace JsonReaders {
using Element = simdjson::dom::element;
}
