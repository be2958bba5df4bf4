#pragma once
#include <QObject>
#include <QString>
#include <functional>

// The object the page reaches over the web channel: the options as read-only properties (so the
// video id reaches the page as a JSON string value, never as page or script text), the commands
// as a signal, and the page's reports as invocable methods.
class YoutubePageBridge final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString videoId READ videoId CONSTANT)
    Q_PROPERTY(QString scriptUrl READ scriptUrl CONSTANT)
public:
    struct Handlers {
        std::function<void()> ready;
        std::function<void(int, double, double)> report;
        std::function<void(const QString &)> failed;
    };

    YoutubePageBridge(QString videoId, QString scriptUrl, Handlers handlers, QObject *parent);

    QString videoId() const { return m_videoId; }
    QString scriptUrl() const { return m_scriptUrl; }

    Q_INVOKABLE void ready();
    Q_INVOKABLE void report(double playerState, double position, double duration);
    Q_INVOKABLE void fail(const QString &reason);

Q_SIGNALS:
    // "play", "pause" or "seek" (with `value` in seconds).
    void command(const QString &name, double value);

private:
    QString m_videoId;
    QString m_scriptUrl;
    Handlers m_handlers;
};
