/*
 * Checks KidAvatarTile: the geometry of its circle, label and glow room, where taps count, label
 * eliding, the choice between a loaded picture and the fallback icon, cover versus contain
 * fitting, the focus look, and replies that arrive late. A local ScriptServer serves PNG replies
 * built in memory. initTestCase turns on test-mode standard paths and empties NetworkImageLoader's
 * disk cache so no picture from an earlier run is reused, and cleanupTestCase empties it again.
 * Rendered frames are grabbed with shot and compared to known colours through pixelsLike.
 */
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidAvatarTile.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "support/ScriptServer.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {
constexpr char32_t kOpenBook = 0xf518;

// Encodes a solid-colour image of the given size as PNG bytes in memory, for the server to return.
QByteArray pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ScriptReply png(QSize size, QColor color, int delayMs = 0)
{
    ScriptReply reply;
    reply.body = pngBytes(size, color);
    reply.contentType = "image/png";
    // A delay holds the reply back. /slow.png uses 300 ms so a tile stays in Loading long enough
    // to be deleted or redirected.
    reply.delayMs = delayMs;
    return reply;
}

// Pixels inside `box` close to `color`.
int pixelsLike(const QImage &image, QRect box, QColor color)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A summed channel difference under 40 counts as a match, ignoring alpha. For example,
            // (0, 250, 0) against pure green differs by 5.
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) < 40)
                ++n;
        }
    return n;
}

// Taken from the tile's own constant, so the icon checks follow it if it changes.
const QColor kIconRed = QColor::fromRgba(KidAvatarTile::kIconColor);
} // namespace

class tst_KidAvatarTile final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScriptServer> m_server;
    // Plain string concatenation, so path must start with '/'.
    QUrl address(const QString &path) const { return QUrl(m_server->baseUrl().toString() + path); }

    static QImage shot(KidAvatarTile &tile) { return tile.grab().toImage(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(MyThemApp::loadFonts());
        // Turned on before the cache folder is asked for, so QStandardPaths reports its test
        // locations from then on.
        QStandardPaths::setTestModeEnabled(true);
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
        m_server = std::make_unique<ScriptServer>();
        // /missing.png is never scripted, which is how the failing-address row gets its failure.
        m_server->script("GET", QStringLiteral("/green.png"), png({60, 60}, Qt::green));
        m_server->script("GET", QStringLiteral("/wide.png"), png({200, 50}, Qt::green));
        m_server->script("GET", QStringLiteral("/slow.png"), png({60, 60}, Qt::blue, 300));
    }
    void cleanupTestCase()
    {
        m_server.reset();
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
    }

    void columnLayout()
    {
        KidAvatarTile tile(QStringLiteral("Cartoons"), {}, {}, kOpenBook);
        const int line = QFontMetrics(tile.labelFont()).height();
        QCOMPARE(tile.circleRect().size(), QSize(110, 110));
        QCOMPARE(tile.labelRect().width(), 130);
        // QRect::bottom() is the last row inside the rectangle, hence the +1: the label begins 10
        // px below the circle's final row.
        QCOMPARE(tile.labelRect().top(), tile.circleRect().bottom() + 1 + 10);
        QCOMPARE(tile.columnRect().size(), QSize(130, 110 + 10 + line));
        // Circle and label share one centre line; the glow has room above and at the sides.
        QCOMPARE(tile.circleRect().center().x(), tile.labelRect().center().x());
        QCOMPARE(tile.columnRect().top(), KidAvatarTile::kGlowRoom);
        QCOMPARE(tile.circleRect().left(), KidAvatarTile::kGlowRoom);
        // The glow room is added above the column but not below it.
        QCOMPARE(tile.size(), QSize(150, KidAvatarTile::kGlowRoom + 110 + 10 + line));
        QCOMPARE(tile.focusPolicy(), Qt::NoFocus);
    }

    void tapsAnywhereInTheColumn_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("taps");
        QTest::newRow("circle") << "circle" << 1;
        QTest::newRow("transparent gap between circle and label") << "gap" << 1;
        QTest::newRow("transparent corner beside the circle") << "corner" << 1;
        QTest::newRow("label") << "label" << 1;
        // At y = 5 the point lies in the glow room above the column, where a press must not count.
        QTest::newRow("glow room above the column") << "above" << 0;
    }
    void tapsAnywhereInTheColumn()
    {
        QFETCH(QString, where);
        QFETCH(int, taps);
        int tapped = 0;
        KidAvatarTile tile(QStringLiteral("Cartoons"), [&tapped] { ++tapped; }, {}, kOpenBook);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        const QRect circle = tile.circleRect();
        const QRect column = tile.columnRect();
        QPoint at;
        if (where == QLatin1String("circle")) at = circle.center();
        if (where == QLatin1String("gap")) at = QPoint(circle.center().x(), circle.bottom() + 5);
        if (where == QLatin1String("corner")) at = QPoint(column.left() + 2, column.top() + 2);
        if (where == QLatin1String("label")) at = tile.labelRect().center();
        if (where == QLatin1String("above")) at = QPoint(circle.center().x(), 5);
        // The click goes to whichever child is under the point, as a real click would, with the
        // point mapped into that child's coordinates.
        QWidget *target = tile.childAt(at) ? tile.childAt(at) : &tile;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&tile, at));
        QCOMPARE(tapped, taps);
    }

    void longLabelEndsWithEllipsis_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("Games") << false;
        QTest::newRow("long") << QStringLiteral("The Little Fox Who Wanted To Fly Over The Sea") << true;
        // Checks that eliding also works on right-to-left text.
        QTest::newRow("long arabic") << QStringLiteral("الثعلب الصغير الذي أراد أن يطير فوق البحر") << true;
    }
    void longLabelEndsWithEllipsis()
    {
        QFETCH(QString, label);
        QFETCH(bool, cut);
        KidAvatarTile tile(label, {}, {}, kOpenBook);
        const QString shown = tile.shownLabel();
        QCOMPARE(shown != label, cut);
        // U+2026 is the horizontal ellipsis character.
        if (cut) QVERIFY(shown.endsWith(QChar(0x2026)));
        // The shown text must fit within the label width in the label's own font.
        QVERIFY(QFontMetrics(tile.labelFont()).horizontalAdvance(shown) <= KidAvatarTile::kLabelWidth);
    }

    void pictureOrIcon_data()
    {
        QTest::addColumn<QString>("path"); // empty: no address
        QTest::addColumn<int>("state");
        QTest::newRow("no address shows the icon") << QString() << int(KidAvatarTile::PictureState::None);
        QTest::newRow("picture") << QStringLiteral("/green.png") << int(KidAvatarTile::PictureState::Loaded);
        QTest::newRow("failing address shows the icon") << QStringLiteral("/missing.png") << int(KidAvatarTile::PictureState::Failed);
        QTest::newRow("not http shows the icon") << QStringLiteral("file:///tmp/x.png") << int(KidAvatarTile::PictureState::Failed);
    }
    void pictureOrIcon()
    {
        QFETCH(QString, path);
        QFETCH(int, state);
        // A leading slash means a path on the scripted server. Anything else is used as a full
        // URL.
        const QUrl url = path.isEmpty() ? QUrl() : path.startsWith(u'/') ? address(path) : QUrl(path);
        KidAvatarTile tile(QStringLiteral("Cartoons"), {}, url, kOpenBook);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // Polls because the tile leaves Loading only after the asynchronous load finishes.
        QTRY_COMPARE(int(tile.pictureState()), state);

        const QImage image = shot(tile);
        const QRect circle = tile.circleRect();
        // A 40×40 box around the circle's centre, where both the icon and the picture would show.
        const QRect iconBox(circle.center() - QPoint(20, 20), QSize(40, 40));
        const bool picture = state == int(KidAvatarTile::PictureState::Loaded);
        // More than 200 of the 1600 pixels near the icon colour means the icon is drawn.
        QCOMPARE(pixelsLike(image, iconBox, kIconRed) > 200, !picture);
        // All 1600 pixels green means the picture covers the whole box.
        QCOMPARE(pixelsLike(image, iconBox, Qt::green) == 40 * 40, picture);
    }

    void fitCoversOrContains()
    {
        // A wide picture covers the whole circle, or sits whole in a band across its middle.
        KidAvatarTile cover(QStringLiteral("Channel"), {}, address(QStringLiteral("/wide.png")), kOpenBook);
        KidAvatarTile contain(QStringLiteral("Game"), {}, address(QStringLiteral("/wide.png")), kOpenBook,
                              FaIcon::Style::Solid, false, 110, Qt::KeepAspectRatio);
        QTRY_COMPARE(cover.pictureState(), KidAvatarTile::PictureState::Loaded);
        QTRY_COMPARE(contain.pictureState(), KidAvatarTile::PictureState::Loaded);
        const QRect circle = cover.circleRect();
        // A 4:1 picture contained in the circle is only about a quarter of the circle's height,
        // centred, so 14 px below the top lies outside the band.
        const QPoint nearTop(circle.center().x(), circle.top() + 14);
        const QPoint middle = circle.center();
        QCOMPARE(shot(cover).pixelColor(nearTop), QColor(Qt::green));
        // Outside the contained band, the circle's white background shows.
        QCOMPARE(shot(contain).pixelColor(nearTop), QColor(Qt::white));
        QCOMPARE(shot(contain).pixelColor(middle), QColor(Qt::green));
        // Contained, the picture's ends reach the circle's sides inside the border.
        QCOMPARE(shot(contain).pixelColor(circle.left() + 8, circle.center().y()), QColor(Qt::green));
    }

    void focusLookChangesAtOnce()
    {
        KidAvatarTile tile(QStringLiteral("Cartoons"), {}, address(QStringLiteral("/green.png")), kOpenBook);
        QTRY_COMPARE(tile.pictureState(), KidAvatarTile::PictureState::Loaded);
        const QRect circle = tile.circleRect();
        const QPoint inRing(circle.left() + 5, circle.center().y()); // inside 6 px, outside 4 px
        const QPoint aboveCircle(circle.center().x(), circle.top() - 6);

        QImage image = shot(tile);
        // The unfocused border is 4 px, so inRing still shows the picture.
        QCOMPARE(tile.borderWidth(), 4);
        QCOMPARE(image.pixelColor(inRing), QColor(Qt::green));
        const QColor plainShade = image.pixelColor(aboveCircle);

        // Read right after the call, with no waiting: the focus look must apply at once.
        tile.setFocused(true);
        image = shot(tile);
        QCOMPARE(tile.borderWidth(), 6);
        const QColor ring = image.pixelColor(inRing);
        // The widened 6 px border now covers inRing, and it is strongly red.
        QVERIFY2(ring.red() > 190 && ring.green() < 60, qPrintable(ring.name()));
        // The red glow replaces the grey drop shadow above the circle.
        const QColor glow = image.pixelColor(aboveCircle);
        QVERIFY2(glow.red() - glow.green() > 30, qPrintable(glow.name()));
        // Red and green nearly equal means the unfocused shadow is grey.
        QVERIFY(std::abs(plainShade.red() - plainShade.green()) < 10);

        tile.setFocused(false);
        // Unfocusing restores the 4 px border, so the picture shows at inRing again.
        QCOMPARE(shot(tile).pixelColor(inRing), QColor(Qt::green));
    }

    void lateReplyFindsTheTileGoneOrMovedOn()
    {
        // Deleted while loading: the reply arrives to nobody.
        auto *gone = new KidAvatarTile(QStringLiteral("A"), {}, address(QStringLiteral("/slow.png")), kOpenBook);
        // The tile reports Loading right after construction, before any reply can arrive.
        QCOMPARE(gone->pictureState(), KidAvatarTile::PictureState::Loading);
        delete gone;

        // Given another address meanwhile: the slow picture must not replace the new one.
        NetworkImageLoader::instance().clearMemoryCache();
        // Both caches are emptied so the second tile really waits 300 ms for /slow.png instead of
        // getting it at once.
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
        KidAvatarTile tile(QStringLiteral("B"), {}, address(QStringLiteral("/slow.png")), kOpenBook);
        // The address changes while the slow request is still pending.
        tile.setImageUrl(address(QStringLiteral("/green.png")));
        QTRY_COMPARE(tile.pictureState(), KidAvatarTile::PictureState::Loaded);
        // Waits for the slow download to finish too, then gives any queued delivery 50 ms before
        // checking that green still shows.
        QTRY_COMPARE(NetworkImageLoader::instance().downloadsInFlight(), 0);
        QTest::qWait(50);
        QCOMPARE(shot(tile).pixelColor(tile.circleRect().center()), QColor(Qt::green));
    }
};

QTEST_MAIN(tst_KidAvatarTile)
#include "tst_KidAvatarTile.moc"
