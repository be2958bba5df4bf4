#pragma once
#include <QApplication>

// The application object: errors thrown from event handlers are logged and the application goes
// on.
class ZelkaApplication final : public QApplication {
    Q_OBJECT
public:
    ZelkaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
