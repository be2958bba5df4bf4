#pragma once
#include <QProcess>
#include <QString>
#include <QUrl>

// The local stand-in service (tools/demo-service) on a free loopback port, its paired devices
// kept in memory only so that nothing is written outside the test; stopped when this goes.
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
    // Starts it and waits for its banner; false, with the reason in `error`, when it did not come up.
    bool start(QString *error);
    void stop();
    QUrl baseUrl() const { return m_base; }

private:
    QProcess m_process;
    QUrl m_base;
};
