/*
 * Gives the update button a fixed "up to date" toast and records in an atomic flag whether the
 * launch check has run.
 */
#include "logic/update/UpdateService.h"

#include "helpers/Translator.h"
#include "platform/core/ToastBus.h"

#include <atomic>

namespace {
std::atomic_bool g_launchChecked{false};
}

void UpdateService::checkFromButton(QObject *context)
{
    ToastBus::instance().request(context, ToastBus::Kind::Soft, i18n::tr(QStringLiteral("up_to_date")),
                                 i18n::tr(QStringLiteral("up_to_date_msg")));
}

void UpdateService::checkOnLaunch(QObject *)
{
    // exchange() returns the previous value, so only the first call sees false; even that call
    // does nothing more than set the flag.
    if (g_launchChecked.exchange(true)) return;
}

bool UpdateService::launchChecked() { return g_launchChecked.load(); }
