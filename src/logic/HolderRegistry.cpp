#include "logic/HolderRegistry.h"

namespace {
HolderRegistry *g_current = nullptr;
}

HolderRegistry::HolderRegistry()
{
    g_current = this;
}

HolderRegistry::~HolderRegistry()
{
    // Holders go in reverse order of creation, so later ones may still use earlier ones.
    for (auto it = m_creationOrder.rbegin(); it != m_creationOrder.rend(); ++it) m_instances.erase(*it);
    if (g_current == this) g_current = nullptr;
}

HolderRegistry *HolderRegistry::current() { return g_current; }

QObject *HolderRegistry::lookup(std::type_index key)
{
    if (auto it = m_instances.find(key); it != m_instances.end()) return it->second.get();
    auto f = m_factories.find(key);
    if (f == m_factories.end()) return nullptr;
    auto made = f->second();
    QObject *raw = made.get();
    m_instances.emplace(key, std::move(made));
    m_creationOrder.push_back(key);
    return raw;
}
