#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

// The local stand-in service (tools/demo-service) on a free loopback port, its paired devices
// kept in memory only so that nothing is written outside the test; stopped when this goes.
// What it prints is collected: one "METHOD path status" line per request it answered (stream
// credentials masked), and its notes ("demo-service: ..." lines).
class DemoService final {
public:
    DemoService() = default;
    DemoService(const DemoService &) = delete;
    DemoService &operator=(const DemoService &) = delete;
    ~DemoService() { stop(); }

    // The tool is built next to the tests: <build>/tools/demo-service/zelka-demo-service.
    static QString binary();
    // True when this build makes the tool (the default): a missing binary is then a failure.
    static bool partOfTheBuild();
    // The tool's own sample data folder (tools/demo-service/data).
    static QString dataDir();
    // Starts it and waits for its banner; false, with the reason in `error`, when it did not come up.
    // `data` replaces the sample data folder (a test's variant of it). `port` 0 takes the one
    // setPort() gave, or else a free one.
    bool start(QString *error, const QString &data = {}, quint16 port = 0);
    // Before start(): a fixed port in place of a free one, and a folder where paired devices are
    // remembered across restarts in place of memory.
    void setPort(quint16 port) { m_port = port; }
    void setStateDir(const QString &dir) { m_stateDir = dir; }
    void stop();
    QUrl baseUrl() const { return m_base; }

    // The requests answered since the start or the last clearRequests(), in order, as logged.
    QStringList requests() const { return m_requests; }
    // The notes it printed (pairing, entering a child, usage sections...), without their prefix.
    QStringList notes() const { return m_notes; }
    void clearRequests();
    // The requests logged so far that match.
    QStringList requestsMatching(const QRegularExpression &pattern) const;
    // Waits, running the event loop, until a logged request matches (one already there counts).
    bool waitForRequest(const QRegularExpression &pattern, int timeoutMs = 20000);

private:
    void readOutput();

    QProcess m_process;
    QUrl m_base;
    quint16 m_port = 0;
    QString m_stateDir;
    QByteArray m_partial;
    QStringList m_requests;
    QStringList m_notes;
};
