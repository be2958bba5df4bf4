#pragma once
#include <QApplication>

// The application object: errors thrown from event handlers are logged and the application goes
// on; select, enter and return activate a focused button like a tap.
class ZelkaApplication final : public QApplication {
    Q_OBJECT
public:
    ZelkaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The key mapping for focusable controls; installed on the application by the shell.
class ActivateKeyFilter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
