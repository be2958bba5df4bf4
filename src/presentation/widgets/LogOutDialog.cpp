/*
 * A ConfirmDialog with translated log-out texts; ask presents a fresh one.
 */
#include "presentation/widgets/LogOutDialog.h"

#include "helpers/Translator.h"

LogOutDialog::LogOutDialog(QWidget *parent)
    : ConfirmDialog(i18n::tr(QStringLiteral("log_out")), i18n::tr(QStringLiteral("log_out_confirm")), parent)
{
}

QCoro::Task<bool> LogOutDialog::ask(QWidget *context) { return present(context, new LogOutDialog); }
