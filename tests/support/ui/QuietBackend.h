#pragma once
#include "platform/ui/SystemInterface.h"

// Takes the system requests without acting on them, so a test never full-screens or quits
// the test process; SystemInterface::requests() still records what was asked.
class QuietBackend final : public SystemInterface::Backend {
public:
    void applyUiMode(SystemInterface::UiMode) override {}
    void setScreenKeptOn(bool) override {}
    void quit() override {}
};
