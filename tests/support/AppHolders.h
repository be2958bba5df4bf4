#pragma once
#include "logic/AppHolders.h"
#include "logic/HolderRegistry.h"

// A test world's state holders, wired exactly as the shell wires them (declareAppHolders over
// one of each service). It becomes the current registry while it lives; a lookup of a holder the
// application does not declare stops the test with the holder's name instead of skipping work.
class AppHolders final {
public:
    AppHolders();
    AppHolders(const AppHolders &) = delete;
    AppHolders &operator=(const AppHolders &) = delete;

    template <class T>
    T *get()
    {
        return m_registry.get<T>();
    }
    template <class T>
    bool isCreated() const
    {
        return m_registry.isCreated<T>();
    }

private:
    AppServices m_services = AppServices::standard();
    HolderRegistry m_registry{HolderRegistry::Undeclared::Abort};
};
