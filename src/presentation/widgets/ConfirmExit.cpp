#include "presentation/widgets/ConfirmExit.h"

#include "helpers/Translator.h"
#include "logic/ExitPermission.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/widgets/Toasts.h"
#include "presentation/widgets/ConfirmDialog.h"

QCoro::Task<bool> confirmExit(QWidget *context)
{
    // Checked here, for every screen that offers to quit, so no screen can forget the rule.
    if (!ExitPermission::isExitAllowed()) {
        showWarningToast(context, i18n::tr(QStringLiteral("exit")), i18n::tr(QStringLiteral("exit_not_allowed")));
        co_return false;
    }
    const QString title = i18n::tr(QStringLiteral("exit"));
    const QString message = i18n::tr(QStringLiteral("exit_app_confirm"));
    const bool yes = co_await ConfirmDialog::ask(context, title, message);
    if (!yes) co_return false;
    SystemInterface::quit();
    co_return true;
}
