#include "platform/core/DebugLog.h"

#include <QTest>

class tst_DebugLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { DebugLog::clearSecrets(); DebugLog::setSink({}); }
    void redact_data();
    void redact();
    void secretsNeverReachTheSink();
};

void tst_DebugLog::redact_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("query dropped")
        << "Error get_live_streams: Error transferring http://tv.example:8080/player_api.php?password=p%2Bss&username=kid&action=x - server replied"
        << "Error get_live_streams: Error transferring http://tv.example:8080/player_api.php?… - server replied";
    QTest::newRow("movie credentials")
        << "open https://tv.example/movie/kid/secret/55.mp4 failed"
        << "open https://tv.example/movie/…/…/55.mp4 failed";
    QTest::newRow("series credentials")
        << "http://h/series/u/p/9.mkv" << "http://h/series/…/…/9.mkv";
    QTest::newRow("plain text untouched") << "DeviceApi.pairDevice error: timeout" << "DeviceApi.pairDevice error: timeout";
}

void tst_DebugLog::redact()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(DebugLog::redact(line), expected);
}

void tst_DebugLog::secretsNeverReachTheSink()
{
    QStringList lines;
    DebugLog::setSink([&](const QString &l) { lines << l; });
    // A live address has no marker segment; the registered password is what keeps it out.
    DebugLog::addSecret(QStringLiteral("p+ss&w=rd#1 %"));
    debugLog(QStringLiteral("Error open http://tv.example/kid/p+ss&w=rd#1 %/123"));
    debugLog(QStringLiteral("Error open http://tv.example/kid/p%2Bss%26w%3Drd%231%20%25/123"));
    QCOMPARE(lines.size(), 2);
    for (const QString &l : lines) {
        QVERIFY2(!l.contains(QStringLiteral("p+ss")), qPrintable(l));
        QVERIFY2(!l.contains(QStringLiteral("p%2Bss")), qPrintable(l));
    }
}

QTEST_GUILESS_MAIN(tst_DebugLog)
#include "tst_DebugLog.moc"
