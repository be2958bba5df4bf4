#include "support/DemoService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

QString DemoService::binary()
{
    return QFileInfo(QCoreApplication::applicationDirPath()
                     + QStringLiteral("/../tools/demo-service/zelka-demo-service"))
        .absoluteFilePath();
}

bool DemoService::partOfTheBuild()
{
#ifdef ZELKA_DEMO_SERVICE_BUILT
    return true;
#else
    return false;
#endif
}

bool DemoService::start(QString *error)
{
    const quint16 port = freePort();
    m_base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // An empty state file: paired devices stay in memory.
    m_process.start(binary(), {QStringLiteral("--port"), QString::number(port), QStringLiteral("--state"), QString()});
    if (!m_process.waitForStarted(5000)) {
        *error = m_process.errorString();
        return false;
    }
    QByteArray banner;
    while (!banner.contains("ZELKA demo service on") && m_process.waitForReadyRead(10000))
        banner += m_process.readAll();
    if (!banner.contains("ZELKA demo service on")) {
        *error = QString::fromUtf8(banner);
        return false;
    }
    return true;
}

void DemoService::stop()
{
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) m_process.kill();
    m_process.waitForFinished(2000);
}
