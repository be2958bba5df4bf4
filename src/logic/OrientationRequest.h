#pragma once
#include <functional>

// Asks the system for landscape orientation. The request itself lives with the window toolkit,
// which core code cannot reach: the shell installs it here, and without it asking does nothing.
class OrientationRequest final {
public:
    using Handler = std::function<void()>;

    static void requestLandscape();
    // Replaces the handler; an empty function removes it.
    static void setHandler(Handler handler);
};
