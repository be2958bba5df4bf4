#pragma once
#include "presentation/widgets/ConfirmDialog.h"

// The log-out question of child selection: a ConfirmDialog with the "log_out" texts.
class LogOutDialog final : public ConfirmDialog {
    Q_OBJECT
public:
    explicit LogOutDialog(QWidget *parent = nullptr);

    // True only when the parent chose yes.
    static QCoro::Task<bool> ask(QWidget *context);
};
