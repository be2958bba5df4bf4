/*
 * Runs the demo-service executable on a loopback port, waits for its banner, then splits its
 * merged output into lines, keeping request log lines and prefixed notes. After start(),
 * readOutput() runs on each readyRead, so the lists grow only while the event loop turns, which
 * waitForRequest() relies on; stop() disconnects and ends the process.
 */
#include "support/DemoService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

namespace {

// Port 0 lets the system choose a free port; the probe releases it on return so the service can
// bind that number.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// "GET /player_api.php?action=get_live_streams 200", "GET /movie/***/***/20001.mp4 206 bytes=0-".
const QRegularExpression &requestLine()
{
    static const QRegularExpression line(QStringLiteral("^(GET|POST|PUT|PATCH|DELETE|HEAD|OPTIONS) /.* \\d{3}( .*)?$"));
    return line;
}

const QByteArray kBanner("ZELKA demo service on");
const QString kNotePrefix = QStringLiteral("demo-service: ");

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

QString DemoService::dataDir() { return QStringLiteral(ZELKA_DEMO_DATA_DIR); }

bool DemoService::start(QString *error, const QString &data, quint16 port)
{
    // An explicit port wins, then setPort()'s, then a fresh free one.
    if (port == 0) port = m_port ? m_port : freePort();
    m_base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // No state folder: paired devices stay in memory.
    QStringList arguments{QStringLiteral("--port"), QString::number(port), QStringLiteral("--state"), m_stateDir};
    if (!data.isEmpty()) arguments << QStringLiteral("--data") << data;
    m_process.start(binary(), arguments);
    if (!m_process.waitForStarted(5000)) {
        *error = m_process.errorString();
        return false;
    }
    QByteArray banner;
    // Reads until the banner shows up or ten seconds pass with no new output.
    while (!banner.contains(kBanner) && m_process.waitForReadyRead(10000))
        banner += m_process.readAll();
    if (!banner.contains(kBanner)) {
        *error = QString::fromUtf8(banner);
        return false;
    }
    // Whatever came after the banner's line is the start of the log.
    const qsizetype end = banner.indexOf('\n', banner.indexOf(kBanner));
    // For "ZELKA demo service on ...\nGET /x 200\n" this keeps "GET /x 200\n" for readOutput().
    m_partial = end < 0 ? QByteArray() : banner.mid(end + 1);
    m_requests.clear();
    m_notes.clear();
    // Connected only after the banner is read, so the slot cannot take bytes the loop above waits
    // for.
    QObject::connect(&m_process, &QProcess::readyRead, &m_process, [this] { readOutput(); });
    // Parses the leftover after the banner now instead of waiting for the next readyRead.
    readOutput();
    return true;
}

void DemoService::readOutput()
{
    m_partial += m_process.readAll();
    // Only whole lines are consumed; a trailing fragment waits in m_partial for the next read.
    for (qsizetype end = m_partial.indexOf('\n'); end >= 0; end = m_partial.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_partial.left(end)).trimmed();
        m_partial.remove(0, end + 1);
        if (requestLine().match(line).hasMatch()) m_requests << line;
        else if (line.startsWith(kNotePrefix)) m_notes << line.mid(kNotePrefix.size());
    }
}

void DemoService::clearRequests()
{
    // Drains pending output first so lines already printed are cleared too, not reported later as
    // new.
    readOutput();
    m_requests.clear();
    m_notes.clear();
}

QStringList DemoService::requestsMatching(const QRegularExpression &pattern) const
{
    QStringList found;
    for (const QString &line : m_requests)
        if (pattern.match(line).hasMatch()) found << line;
    return found;
}

bool DemoService::waitForRequest(const QRegularExpression &pattern, int timeoutMs)
{
    // The app's requests run on this thread's event loop, so the wait must keep it running;
    // the lines arrive through readyRead.
    return QTest::qWaitFor([&] { return !requestsMatching(pattern).isEmpty(); }, timeoutMs);
}

void DemoService::stop()
{
    // Returns early when never started or already stopped, so the destructor may call it.
    if (m_process.state() == QProcess::NotRunning) return;
    QObject::disconnect(&m_process, &QProcess::readyRead, &m_process, nullptr);
    m_process.terminate();
    // Five seconds to exit after terminate, then kill and a short wait for it to end.
    if (!m_process.waitForFinished(5000)) m_process.kill();
    m_process.waitForFinished(2000);
}
