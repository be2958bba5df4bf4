/*
 * Checks the address strings StreamAddress builds for live channels, movies and series episodes
 * from a user's server URL, name and password. Small helpers fill a UserModel and a single model
 * with only the fields the address uses, and return the finished string. forms compares each
 * address with a literal expected form, covering empty and absent parts, a missing account and
 * percent-encoded credentials. credentialsStayInTheirSegments parses each address strictly with
 * QUrl and decodes its path, so each credential must come back whole in its own segment, with no
 * query or fragment.
 */
#include "logic/player/StreamAddress.h"
#include "repository/models/ChannelLive.h"
#include "repository/models/Episode.h"
#include "repository/models/MovieData.h"
#include "repository/models/UserModel.h"

#include <QUrl>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both optional parts are set here, unlike a default UserModel, where the "no account" row shows
// each unset part written as "null".
UserModel user(const QString &server, const QString &name, const QString &password)
{
    UserModel out;
    out.serverInfo = ServerInfo{};
    out.serverInfo->serverUrl = server;
    out.userInfo = UserInfo{};
    out.userInfo->username = name;
    out.userInfo->password = password;
    return out;
}

// Only streamId is set, and the rows expect no kind segment and no extension for live addresses.
QString live(const UserModel &u, const QString &streamId)
{
    ChannelLive channel;
    channel.streamId = streamId;
    return StreamAddress::live(u, channel);
}

// Takes optionals so the "absent parts" row can pass nullopt for both, which the address writes as
// "null.null".
QString movie(const UserModel &u, std::optional<QString> streamId, std::optional<QString> extension)
{
    MovieData data;
    data.streamId = std::move(streamId);
    data.containerExtension = std::move(extension);
    return StreamAddress::movie(u, data);
}

// An episode's address uses its id field, not a stream id, and puts it under the "series" segment.
QString episode(const UserModel &u, const QString &id, const QString &extension)
{
    Episode e;
    e.id = id;
    e.containerExtension = extension;
    return StreamAddress::episode(u, e);
}

// Has a port and no trailing slash, so expected strings append paths that begin with "/", and the
// strict parse below must read its host as "tv.example".
const QString kServer = u"http://tv.example:8080"_s;

} // namespace

class tst_StreamAddress final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forms_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        const UserModel plain = user(kServer, u"kid"_s, u"pw"_s);
        QTest::newRow("live: no kind, no extension") << live(plain, u"42"_s) << kServer + u"/kid/pw/42"_s;
        QTest::newRow("movie") << movie(plain, u"7"_s, u"mkv"_s) << kServer + u"/movie/kid/pw/7.mkv"_s;
        QTest::newRow("movie, empty extension keeps the dot") << movie(plain, u"7"_s, u""_s)
                                                              << kServer + u"/movie/kid/pw/7."_s;
        QTest::newRow("movie, absent parts") << movie(plain, std::nullopt, std::nullopt)
                                             << kServer + u"/movie/kid/pw/null.null"_s;
        QTest::newRow("episode") << episode(plain, u"99"_s, u"mp4"_s) << kServer + u"/series/kid/pw/99.mp4"_s;
        QTest::newRow("episode, empty extension keeps the dot") << episode(plain, u"99"_s, u""_s)
                                                                << kServer + u"/series/kid/pw/99."_s;
        // With neither server nor user info, server, name and password each become "null", so the
        // address has no scheme at all.
        QTest::newRow("no account") << live(UserModel{}, u"42"_s) << u"null/null/null/42"_s;
        // Reserved characters are escaped, "/" as %2F, "?" as %3F, "#" as %23 and space as %20, so
        // the password cannot split the path or open a query or fragment.
        QTest::newRow("password with / ? # and space")
            << movie(user(kServer, u"kid"_s, u"a/b?c#d e"_s), u"7"_s, u"mp4"_s)
            << kServer + u"/movie/kid/a%2Fb%3Fc%23d%20e/7.mp4"_s;
        // Non-ASCII letters go out as their UTF-8 bytes, here two bytes D8 A3, and a literal "%"
        // becomes %25 so it is not read as the start of an escape.
        QTest::newRow("user name with space, percent and Arabic")
            << live(user(kServer, u"أ b%"_s, u"pw"_s), u"42"_s) << kServer + u"/%D8%A3%20b%25/pw/42"_s;
        // Dots are escaped too, so the segment is never a literal ".." that URL normalization
        // would treat as a step up the path.
        QTest::newRow("password of two dots") << live(user(kServer, u"kid"_s, u".."_s), u"42"_s)
                                              << kServer + u"/kid/%2E%2E/42"_s;
    }
    void forms()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(address, expected);
    }

    // Whatever the credentials hold, the address keeps its path and gains no query or fragment.
    void credentialsStayInTheirSegments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("slash") << u"kid"_s << u"p/../../etc"_s;
        QTest::newRow("query") << u"kid"_s << u"p?action=x"_s;
        QTest::newRow("fragment") << u"k#id"_s << u"p#w"_s;
        QTest::newRow("spaces") << u"k id"_s << u"p w "_s;
        QTest::newRow("dot segments") << u"."_s << u".."_s;
        QTest::newRow("everything") << u"a/b?c"_s << u"/?# %&=+"_s;
    }
    void credentialsStayInTheirSegments()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        const UserModel u = user(kServer, name, password);
        // Each case pairs an address with the raw segments its path must decode to; movies and
        // series put their kind segment first.
        const QList<QPair<QString, QStringList>> cases = {
            {live(u, u"42"_s), {name, password, u"42"_s}},
            {movie(u, u"7"_s, u"mkv"_s), {u"movie"_s, name, password, u"7.mkv"_s}},
            {episode(u, u"9"_s, u"mp4"_s), {u"series"_s, name, password, u"9.mp4"_s}},
        };
        for (const auto &[address, segments] : cases) {
            // StrictMode makes isValid fail on any character left raw where a URL does not allow
            // it, or on a malformed escape.
            const QUrl url(address, QUrl::StrictMode);
            QVERIFY2(url.isValid(), qPrintable(address));
            // A different host would mean the credentials had changed the authority part of the
            // address.
            QCOMPARE(url.host(), u"tv.example"_s);
            QVERIFY(!url.hasQuery());
            QVERIFY(!url.hasFragment());
            QStringList decoded;
            // The path is split while still encoded, so an escaped "/" stays inside its segment;
            // SkipEmptyParts drops the empty piece before the leading slash.
            for (const QString &part : url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts))
                decoded << QUrl::fromPercentEncoding(part.toUtf8());
            QCOMPARE(decoded, segments);
        }
    }
};

QTEST_GUILESS_MAIN(tst_StreamAddress)
#include "tst_StreamAddress.moc"
