// The posts strips and the carousel of the TV hub, and the filters that feed them.
#include "presentation/screens/tv/TelegramCarousel.h"
#include "presentation/screens/tv/TelegramFeedPanel.h"
#include "presentation/screens/tv/TelegramPostFilters.h"
#include "presentation/theme/MyThemApp.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Sets only id, title, type and photo; the title comes from the id ("Post 9" for id 9), which the
// carousel test reads back.
TelegramPost post(qint64 id, std::optional<QString> type, std::optional<QString> photo = std::nullopt)
{
    TelegramPost p;
    p.id = id;
    p.title = QStringLiteral("Post %1").arg(id);
    p.type = std::move(type);
    p.photo = std::move(photo);
    return p;
}
} // namespace

class tst_HubPosts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MyThemApp::loadFonts(); }
    void filters_data();
    void filters();
    void filtersKeepOrder();
    void scrollStep_data();
    void scrollStep();
    void stripWithoutPostsNeverScrolls();
    void stripWithOnePostScrolls();
    void tilesInViewOnly();
    void carouselWithoutPost();
    void carouselWithPostWithoutPhoto();
};

// Each row gives a post type and whether isMoviePost and isSeriesPost should accept it. The
// "movies and series" row shows one type can pass both filters at once. "no type" and "empty type"
// check that a missing optional and an empty string are both rejected.
void tst_HubPosts::filters_data()
{
    QTest::addColumn<std::optional<QString>>("type");
    QTest::addColumn<bool>("movies");
    QTest::addColumn<bool>("series");
    using T = std::optional<QString>;
    QTest::newRow("alef with hamza only") << T(QStringLiteral("🎬 أفلام جديدة")) << true << false;
    QTest::newRow("plain alef") << T(QStringLiteral("افلام عائلية")) << true << false;
    QTest::newRow("both series words") << T(QStringLiteral("مسلسلات - يعرض الآن")) << false << true;
    QTest::newRow("now showing, plain alef") << T(QStringLiteral("يعرض الان")) << false << true;
    QTest::newRow("now showing, alef with madda") << T(QStringLiteral("يعرض الآن")) << false << true;
    QTest::newRow("movies and series") << T(QStringLiteral("افلام و مسلسلات")) << true << true;
    QTest::newRow("no type") << T() << false << false;
    QTest::newRow("empty type") << T(QString()) << false << false;
    QTest::newRow("other words") << T(QStringLiteral("أخبار")) << false << false;
    // No normalising of letters: a word spelled with alef maksura or without its space is no match.
    QTest::newRow("now showing without the space") << T(QStringLiteral("يعرضالآن")) << false << false;
    QTest::newRow("singular film") << T(QStringLiteral("فيلم")) << false << false;
}

void tst_HubPosts::filters()
{
    QFETCH(std::optional<QString>, type);
    QFETCH(bool, movies);
    QFETCH(bool, series);
    const TelegramPost p = post(1, type);
    QCOMPARE(TelegramPostFilters::isMoviePost(p), movies);
    QCOMPARE(TelegramPostFilters::isSeriesPost(p), series);
}

// Post 3 passes both filters and appears in both outputs, while post 4 has no type and appears in
// neither. The expected lists 1,3 and 2,3 show that each filter keeps the input order.
void tst_HubPosts::filtersKeepOrder()
{
    const QList<TelegramPost> posts{post(1, QStringLiteral("افلام")), post(2, QStringLiteral("مسلسلات")),
                                    post(3, QStringLiteral("أفلام ومسلسلات")), post(4, std::nullopt)};
    QList<qint64> movies, series;
    for (const TelegramPost &p : TelegramPostFilters::moviePosts(posts)) movies << p.id;
    for (const TelegramPost &p : TelegramPostFilters::seriesPosts(posts)) series << p.id;
    QCOMPARE(movies, (QList<qint64>{1, 3}));
    QCOMPARE(series, (QList<qint64>{2, 3}));
}

void tst_HubPosts::scrollStep_data()
{
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("series strip moves on") << 10.0 << false << 11.4;
    QTest::newRow("series strip wraps to the start") << 299.0 << false << 0.4;
    QTest::newRow("movies strip moves back") << 10.0 << true << 8.6;
    QTest::newRow("movies strip wraps from 0 to just below the wrap") << 0.0 << true << 298.6;
    QTest::newRow("movies strip wraps from near 0") << 1.0 << true << 299.6;
}

// One 30 ms tick with a wrap of 300 px.
void tst_HubPosts::scrollStep()
{
    QFETCH(qreal, offset);
    QFETCH(bool, reverse);
    QFETCH(qreal, expected);
    const qreal next = TelegramFeedPanel::nextOffset(offset, 300, reverse);
    // A tolerance is used because 1.4 has no exact binary value; the message prints the actual
    // result to six places.
    QVERIFY2(qAbs(next - expected) < 1e-9, qPrintable(QString::number(next, 'f', 6)));
    // Every result must lie in the half-open range [0, 300), so a wrap lands on 0 and never on
    // 300.
    QVERIFY(next >= 0 && next < 300);
}

void tst_HubPosts::stripWithoutPostsNeverScrolls()
{
    TelegramFeedPanel strip(QStringLiteral("New Movies"), false, true);
    strip.resize(800, 200);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // An empty list must leave the strip stopped, with no timer and a zero wrap, even though the
    // strip is shown and exposed.
    strip.setPosts({});
    QVERIFY(!strip.isStarted());
    QVERIFY(!strip.isTimerRunning());
    QCOMPARE(strip.wrapExtent(), 0.0);
}

// One post fills every tile; the strip still moves and wraps after one tile's length.
void tst_HubPosts::stripWithOnePostScrolls()
{
    TelegramFeedPanel strip(QStringLiteral("New Series"), true, false);
    strip.resize(800, 200);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    strip.setPosts({post(5, QStringLiteral("مسلسلات"))});
    QVERIFY(strip.isStarted());
    QCOMPARE(strip.stepIntervalMs(), TelegramFeedPanel::kStepMs);
    const qreal list = 800 - 2; // inside the 1 px frame
    // With a single post, the wrap is exactly one tile's extent for the 798 px list.
    QCOMPARE(strip.wrapExtent(), TelegramFeedPanel::tileExtent(list));
    // At 1.4 px per tick, the offset passes 3 only after at least three timer ticks, which shows
    // the strip really moves.
    QTRY_VERIFY(strip.offset() > 3);
    // A later layout keeps the wrap of the first one.
    const qreal wrap = strip.wrapExtent();
    strip.resize(600, 200);
    QCOMPARE(strip.wrapExtent(), wrap);
}

void tst_HubPosts::tilesInViewOnly()
{
    // The strip is never shown here, so tilesInView works from the resized geometry alone.
    TelegramFeedPanel strip(QStringLiteral("New Movies"), false, true);
    strip.resize(800, 200);
    QList<TelegramPost> posts;
    for (int i = 0; i < 30; ++i) posts << post(i, QStringLiteral("افلام"));
    strip.setPosts(posts);
    const auto [first, last] = strip.tilesInView();
    // About three tiles of the 120 laid out are drawn.
    QCOMPARE(first, 0);
    QVERIFY2(last - first <= 3, qPrintable(QString::number(last)));
}

void tst_HubPosts::carouselWithoutPost()
{
    TelegramCarousel carousel;
    // An empty callback is installed, and the click below must not try to call it.
    carousel.setOnTap({});
    carousel.resize(TelegramCarousel::kWidth, 500);
    carousel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&carousel));
    // Nothing to run: a tap is taken without effect.
    QTest::mouseClick(&carousel, Qt::LeftButton);
    // Without a post, the picture key falls back to "placeholder" and post() stays empty.
    QCOMPARE(carousel.pictureKey(), QStringLiteral("placeholder"));
    QVERIFY(!carousel.post());
}

// A post with an empty photo shows the placeholder with the post's title box; a tap runs onTap.
void tst_HubPosts::carouselWithPostWithoutPhoto()
{
    TelegramCarousel carousel;
    int taps = 0;
    carousel.setOnTap([&] { ++taps; });
    carousel.setPost(post(9, QStringLiteral("افلام"), QString()));
    carousel.resize(TelegramCarousel::kWidth, 500);
    carousel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&carousel));
    QCOMPARE(carousel.pictureKey(), QStringLiteral("placeholder"));
    QVERIFY(!carousel.showsPhoto());
    QCOMPARE(carousel.post()->title, QStringLiteral("Post 9"));
    QTest::mouseClick(&carousel, Qt::LeftButton);
    QCOMPARE(taps, 1);
    // A post with a photo is shown under its own id.
    carousel.setPost(post(10, QStringLiteral("افلام"), QStringLiteral("http://127.0.0.1:9/none.png")));
    // The key becomes the post id as text as soon as setPost runs, before any download of the
    // photo could finish.
    QCOMPARE(carousel.pictureKey(), QStringLiteral("10"));
}

QTEST_MAIN(tst_HubPosts)
#include "tst_HubPosts.moc"
