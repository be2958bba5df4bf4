/*
 * Lookups create holders lazily from their factories and record the creation order, and the
 * destructor removes the holders in reverse of that order. The most recently constructed registry
 * becomes the one that holder() reads. It stops being current only when that same registry is
 * destroyed.
 */
#include "logic/HolderRegistry.h"

#include "platform/core/DebugLog.h"

#include <QtGlobal>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif
#include <cstdlib>

namespace {
HolderRegistry *g_current = nullptr;

QString typeName(std::type_index key)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    // Where the C++ ABI demangler is available, the fault message gets a readable type name; the
    // buffer it returns is released with free.
    char *plain = abi::__cxa_demangle(key.name(), nullptr, nullptr, &status);
    if (status == 0 && plain) {
        const QString name = QString::fromLatin1(plain);
        std::free(plain);
        return name;
    }
#endif
    return QString::fromLatin1(key.name());
}
} // namespace

HolderRegistry::HolderRegistry(Undeclared onUndeclared) : m_onUndeclared(onUndeclared)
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
    if (f == m_factories.end()) {
        const QString fault = QStringLiteral("Holder looked up but never declared: ") + typeName(key);
        // With Abort, qFatal ends the process here; with Report, the fault is logged and nullptr
        // is returned.
        if (m_onUndeclared == Undeclared::Abort) qFatal("%s", qPrintable(fault));
        DebugLog::write(fault);
        Q_ASSERT_X(false, "HolderRegistry", qPrintable(fault));
        return nullptr;
    }
    auto made = f->second();
    QObject *raw = made.get();
    m_instances.emplace(key, std::move(made));
    m_creationOrder.push_back(key);
    return raw;
}
