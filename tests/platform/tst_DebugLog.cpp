/*
 * Checks how DebugLog hides credentials. For each row, redact must turn user names and passwords
 * in stream addresses, and the values of user and password query parameters, into an ellipsis,
 * while leaving plain text and other addresses alone. A password registered with addSecret must
 * also be kept out of what reaches the sink, both as typed and percent-encoded. cleanup runs after
 * each test function and drops registered secrets and the sink, so no state carries into the next
 * test.
 */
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
    // Everything after the "?" becomes one ellipsis, whatever the parameter names, and the text
    // after the address is kept.
    QTest::newRow("query dropped")
        << "Error get_live_streams: Error transferring http://tv.example:8080/player_api.php?password=p%2Bss&username=kid&action=x - server replied"
        << "Error get_live_streams: Error transferring http://tv.example:8080/player_api.php?… - server replied";
    // In movie and series addresses, the two segments after the marker segment are the user name
    // and password and are replaced.
    QTest::newRow("movie credentials")
        << "open https://tv.example/movie/kid/secret/55.mp4 failed"
        << "open https://tv.example/movie/…/…/55.mp4 failed";
    QTest::newRow("series credentials")
        << "http://h/series/u/p/9.mkv" << "http://h/series/…/…/9.mkv";
    QTest::newRow("plain text untouched") << "DeviceApi.pairDevice error: timeout" << "DeviceApi.pairDevice error: timeout";
    // Credentials go by their place in the address, whatever their length; none is registered.
    QTest::newRow("movie, two-letter password")
        << "open http://h/movie/kid/ab/5.mp4 failed" << "open http://h/movie/…/…/5.mp4 failed";
    QTest::newRow("episode, one-letter user and password") << "http://h/series/k/p/9.mkv" << "http://h/series/…/…/9.mkv";
    QTest::newRow("movie, empty password") << "http://h/movie/kid//5.mp4" << "http://h/movie/…/…/5.mp4";
    QTest::newRow("live with kind segment") << "http://h:80/live/kid/pw/7.m3u8" << "http://h:80/live/…/…/7.m3u8";
    // Plain live addresses have no marker segment: the two segments before the final id are
    // treated as credentials, even with a file extension, a base path or an empty password.
    QTest::newRow("plain live") << "Error open http://tv.example:8080/kid/secret/123 - refused"
                                << "Error open http://tv.example:8080/…/…/123 - refused";
    QTest::newRow("plain live, short credentials") << "http://tv.example/k/p/7" << "http://tv.example/…/…/7";
    QTest::newRow("plain live, with extension") << "'https://tv.example/kid/pw/7.ts'" << "'https://tv.example/…/…/7.ts'";
    QTest::newRow("plain live, null id") << "http://tv.example/kid/pw/null." << "http://tv.example/…/…/null.";
    QTest::newRow("plain live under a base path") << "http://h/base/kid/pw/7)" << "http://h/base/…/…/7)";
    QTest::newRow("plain live, empty password") << "http://h/kid//7" << "http://h/…/…/7";
    QTest::newRow("plain live with query") << "http://h/kid/pw/7?token=1" << "http://h/…/…/7?…";
    QTest::newRow("two plain live addresses") << "http://a/u1/p1/1 then http://b/u2/p2/2"
                                              << "http://a/…/…/1 then http://b/…/…/2";
    // Without an address, only the values of the user name and password parameters are replaced;
    // action keeps its value.
    QTest::newRow("bare query") << "player_api.php?username=k&password=ab&action=get_live_streams"
                                << "player_api.php?username=…&password=…&action=get_live_streams";
    QTest::newRow("empty password parameter") << "sent password=&username=x" << "sent password=…&username=…";
    // Addresses without the credential shape stay as they are; two segments are too few to hold a
    // user name, password and id.
    QTest::newRow("service address untouched")
        << "Error https://backend.example/api/device/pair: 500" << "Error https://backend.example/api/device/pair: 500";
    QTest::newRow("two-segment address untouched") << "http://h/images/12.png" << "http://h/images/12.png";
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
    // The raw password holds +, &, =, #, a space and %, each of which a query would encode.
    debugLog(QStringLiteral("Error open http://tv.example/kid/p+ss&w=rd#1 %/123"));
    // The same password with each of those characters percent-encoded, as it would appear in a
    // request query.
    debugLog(QStringLiteral("Error open http://tv.example/kid/p%2Bss%26w%3Drd%231%20%25/123"));
    // Both lines still reach the sink; only the secret inside them is removed.
    QCOMPARE(lines.size(), 2);
    for (const QString &l : lines) {
        QVERIFY2(!l.contains(QStringLiteral("p+ss")), qPrintable(l));
        QVERIFY2(!l.contains(QStringLiteral("p%2Bss")), qPrintable(l));
    }
}

QTEST_GUILESS_MAIN(tst_DebugLog)
#include "tst_DebugLog.moc"
