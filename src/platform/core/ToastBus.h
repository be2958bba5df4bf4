#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

// Lets core code (holders, services) ask for a toast without knowing any view: the UI layer
// listens and shows it on the window of the given context.
class ToastBus final : public QObject {
    Q_OBJECT
public:
    enum class Kind { Warning, Soft };
    Q_ENUM(Kind)
    static ToastBus &instance();
    void request(QObject *context, Kind kind, const QString &title, const QString &message);

Q_SIGNALS:
    void requested(QObject *context, ToastBus::Kind kind, const QString &title, const QString &message);

private:
    ToastBus() = default;
};
