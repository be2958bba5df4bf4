#pragma once
#include "support/ScriptServer.h"
#include "support/TempStore.h"

class KeyValueStore;

// One test's backend: a fresh store and a loopback server that BackendClient talks to until
// this goes, when the client's own address comes back.
struct LoopbackBackend {
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    ScriptServer server;

    LoopbackBackend();
    ~LoopbackBackend();
    LoopbackBackend(const LoopbackBackend &) = delete;
    LoopbackBackend &operator=(const LoopbackBackend &) = delete;
};
