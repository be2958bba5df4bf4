/*
 * Builds the parent PIN once, at construction, and compares each entered PIN against it exactly.
 */
#include "logic/cubits/ProfileCubit.h"

#include "BuildConfig.h"
#include "platform/core/KeyValueStore.h"

namespace {
QString initialPin()
{
    if (auto *store = KeyValueStore::app()) {
        if (auto pin = store->readText(QStringLiteral("parent_pin"))) return *pin;
    }
    // Used when there is no app store or the store holds no parent_pin.
    return QString::fromLatin1(BuildConfig::defaultParentPin);
}
} // namespace

ProfileCubit::ProfileCubit(QObject *parent) : Cubit(ProfileState{initialPin()}, parent) {}

bool ProfileCubit::checkPin(const QString &pin) const { return pin == state()->pin; }
