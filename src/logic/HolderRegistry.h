#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The application's state holders, reachable by type. Each is declared with a factory and
// created at its first lookup; all live until the registry goes away (the end of the process).
// Looking up a type nobody declared is a wiring fault, never a quiet "no holder".
class HolderRegistry final {
public:
    // What an undeclared lookup does. `Report` writes the fault to the debug log and gives
    // nullptr, so a shipped app skips that one action and stays up (debug builds also assert);
    // `Abort` stops the process with the fault, for tests.
    enum class Undeclared { Report, Abort };

    explicit HolderRegistry(Undeclared onUndeclared = Undeclared::Report);
    ~HolderRegistry();
    HolderRegistry(const HolderRegistry &) = delete;
    HolderRegistry &operator=(const HolderRegistry &) = delete;

    template <class T>
    void declare(std::function<std::unique_ptr<T>()> factory)
    {
        const std::type_index key(typeid(T));
        m_order.push_back(key);
        m_factories[key] = [f = std::move(factory)]() -> std::unique_ptr<QObject> { return f(); };
    }

    template <class T>
    T *get()
    {
        return static_cast<T *>(lookup(std::type_index(typeid(T))));
    }

    template <class T>
    bool isCreated() const
    {
        return m_instances.count(std::type_index(typeid(T))) > 0;
    }

    // Declaration order, for checks.
    const std::vector<std::type_index> &declared() const { return m_order; }

    // The registry of the running application (set by the shell); nullptr before.
    static HolderRegistry *current();

private:
    QObject *lookup(std::type_index key);

    Undeclared m_onUndeclared;
    std::vector<std::type_index> m_order;
    std::unordered_map<std::type_index, std::function<std::unique_ptr<QObject>()>> m_factories;
    std::unordered_map<std::type_index, std::unique_ptr<QObject>> m_instances;
    std::vector<std::type_index> m_creationOrder;
};

// The holder of type T of the running application, or nullptr when there is no registry (a screen shown alone).
template <class T>
T *holder()
{
    HolderRegistry *registry = HolderRegistry::current();
    return registry ? registry->get<T>() : nullptr;
}
