/*
 * Tests the kid IPTV widgets. They cover which body a category panel shows, scrolling a row into
 * view and tapping it, a list item's size and focus and selection colours, the full-bleed
 * background, and the backdrop's picture rotation. Each slot builds its own widgets, so no state
 * carries between tests. The last slot serves a real PNG from a scripted local server and watches
 * the backdrop load it through the shared image loader, including a failing address.
 */
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardMovieImagesBackground.h"
#include "presentation/widgets/IptvFullBleedBackground.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/widgets/KidIptvPanel.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "support/ScriptServer.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {
// Encodes a 64 x 36 picture of one colour as PNG bytes in memory, ready to serve as a reply body.
QByteArray png(QColor colour)
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class tst_IptvPanels final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
    }

    void panelBodies_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("body");
        // Loading with three rows still expects the spinner, so loading takes precedence over
        // items. itemCount stays 3 while the spinner shows.
        QTest::newRow("loading wins over rows") << true << 3 << "spinner";
        QTest::newRow("rows") << false << 3 << "list";
        // With no rows and no loading, the empty body is chosen, and its label keeps the empty
        // text set above.
        QTest::newRow("no rows shows the empty text") << false << 0 << "empty";
    }
    void panelBodies()
    {
        QFETCH(bool, loading);
        QFETCH(int, count);
        QFETCH(QString, body);
        KidIptvPanel panel;
        panel.setTitle(QStringLiteral("Categories"));
        panel.setEmptyText(QString()); // the catalogues' category panels pass the empty text
        panel.setLoading(loading);
        // The factory is called once per index to build each row.
        panel.setItems(count, [](int i) {
            return new KidIptvListItem(0xf03d, QStringLiteral("Row %1").arg(i), false, false, {});
        });
        QCOMPARE(panel.bodyShown(), body);
        QCOMPARE(panel.itemCount(), count);
        QCOMPARE(panel.emptyLabel()->text(), QString());
    }

    void panelScrollsARowIntoView()
    {
        KidIptvPanel panel;
        panel.setTitle(QStringLiteral("A rather long category title that cannot fit in the panel at all"));
        // Forty rows in a 300-high panel overflow the viewport, so the scroll starts at 0 and
        // ensureItemVisible(30) must move it.
        panel.resize(260, 300);
        int tapped = -1;
        panel.setItems(40, [&tapped](int i) {
            return new KidIptvListItem(0xf03d, QStringLiteral("Channel %1").arg(i), i == 0, false,
                                       [&tapped, i] { tapped = i; });
        });
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The title keeps to one line, cut with an ellipsis.
        QVERIFY(panel.titleLabel()->text().endsWith(QChar(0x2026)));
        QCOMPARE(panel.scrollArea()->verticalScrollBar()->value(), 0);
        panel.ensureItemVisible(30);
        QVERIFY(panel.scrollArea()->verticalScrollBar()->value() > 0);
        QWidget *row = panel.item(30);
        // Maps the row's origin into viewport coordinates and checks that its rectangle overlaps
        // the visible area.
        QVERIFY(panel.scrollArea()->viewport()->rect().intersects(
            QRect(row->mapTo(panel.scrollArea()->viewport(), QPoint()), row->size())));
        // Row 30's callback captured i as 30, so tapped records which row received the click.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(3, 3)); // the margin still counts
        QCOMPARE(tapped, 30);
    }

    void listItemLooks()
    {
        KidIptvListItem item(0xf03d, QStringLiteral("A very long channel name that is far too wide for this row"), false,
                             true, {});
        item.resize(240, item.sizeHint().height());
        // The size hint is the 56-high row plus 8.
        QCOMPARE(item.sizeHint().height(), 56 + 8);
        QCOMPARE(item.rowRect().height(), 56);
        QVERIFY(item.shownLabel().endsWith(QChar(0x2026)));
        // Focused but not selected keeps the plain fill, and gains the ring.
        const QImage focused = item.grab().toImage();
        // The fill is sampled 6 px below the row's top edge, and the ring on the top edge itself.
        const QColor fill = focused.pixelColor(item.rowRect().center().x(), item.rowRect().top() + 6);
        QVERIFY2(fill.red() < 80, qPrintable(fill.name()));
        const QColor ring = focused.pixelColor(item.rowRect().center().x(), item.rowRect().top());
        QVERIFY2(ring.red() > 120 && ring.green() < 80, qPrintable(ring.name()));
        // Selected is filled red: shown once the 130 ms change has run.
        item.setSelected(true);
        // The threshold of 180 on red separates the selected fill from the unselected one, which
        // is below 80.
        QTRY_VERIFY(item.grab().toImage().pixelColor(item.rowRect().center().x(), item.rowRect().top() + 6).red() > 180);
        // In right-to-left layout the badge is at the right.
        item.setLayoutDirection(Qt::RightToLeft);
        QVERIFY(item.badgeRect().left() > item.width() / 2);
    }

    void fullBleedIsBlackEitherWay()
    {
        // The bottom-right corner must be black with the decor both off and on.
        for (bool decor : {false, true}) {
            IptvFullBleedBackground back(new QLabel(QStringLiteral("content")), decor);
            back.resize(320, 180);
            const QImage shot = back.grab().toImage();
            QCOMPARE(shot.pixelColor(300, 170), QColor(Qt::black));
            QCOMPARE(back.showDecor(), decor);
        }
    }

    void backdropRotation()
    {
        // An empty list shows nothing and never changes.
        CardMovieImagesBackground none;
        // Short timings keep the waits here brief.
        none.setTimings(20, 5);
        QSignalSpy noneSpy(&none, &CardMovieImagesBackground::indexChanged);
        QTest::qWait(80);
        QCOMPARE(noneSpy.count(), 0);
        QVERIFY(!none.isNotEmpty());

        // One picture keeps index 0.
        CardMovieImagesBackground one(QStringList{QStringLiteral("ftp://x/a.png")});
        one.setTimings(20, 5);
        QTest::qWait(80);
        QCOMPARE(one.currentIndex(), 0);

        // Three turns bring the first back; addresses that fail do not stop the rotation.
        CardMovieImagesBackground three(QStringList{QStringLiteral("ftp://x/1"), QStringLiteral("ftp://x/2"),
                                                    QStringLiteral("ftp://x/3")});
        three.setTimings(30, 5);
        QSignalSpy spy(&three, &CardMovieImagesBackground::indexChanged);
        // The first three changes run 1, 2, 0: with three pictures the index wraps after the last
        // one.
        QTRY_VERIFY(spy.count() >= 3);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QCOMPARE(spy.at(1).at(0).toInt(), 2);
        QCOMPARE(spy.at(2).at(0).toInt(), 0);
        QVERIFY(three.currentPicture().isNull());
    }

    void backdropLoadsThroughTheImageLoader()
    {
        ScriptServer server;
        ScriptReply reply;
        reply.body = png(QColor(30, 120, 200));
        reply.contentType = "image/png";
        server.script("GET", QStringLiteral("/poster.png"), reply);
        const QString address = server.baseUrl().toString() + QStringLiteral("/poster.png");
        // Clearing the cache makes the picture come from the server rather than an earlier load.
        NetworkImageLoader::instance().clearMemoryCache();
        const QString missing = server.baseUrl().toString() + QStringLiteral("/missing.png");
        CardMovieImagesBackground back(QStringList{address, missing});
        back.resize(320, 180);
        QTRY_VERIFY(!back.currentPicture().isNull());
        // Covered and under the gradient: the top is the picture dimmed by half, the bottom opaque.
        const QImage shot = back.grab().toImage();
        const QColor top = shot.pixelColor(160, 0);
        // The served blue of 200, dimmed by half, gives about 100, hence the 80 to 130 window.
        QVERIFY2(top.blue() > 80 && top.blue() < 130, qPrintable(top.name()));
        QCOMPARE(shot.pixelColor(160, 179).rgb(), QColor::fromRgb(0x171A1D).rgb());

        // The address that answers 404 leaves its turn empty, and the rotation comes back round.
        back.setTimings(300, 5);
        QSignalSpy spy(&back, &CardMovieImagesBackground::indexChanged);
        QTRY_VERIFY(!spy.isEmpty());
        QCOMPARE(spy.first().first().toInt(), 1);
        // Waits until the server has seen the request for the missing picture, then 50 ms more so
        // the failed reply is handled while index 1 is still current.
        QTRY_VERIFY(!server.requestsTo(QStringLiteral("/missing.png")).isEmpty());
        QTest::qWait(50);
        QCOMPARE(back.currentIndex(), 1);
        QVERIFY(back.currentPicture().isNull());
        // Back at index 0, the loaded picture shows again.
        QTRY_COMPARE(back.currentIndex(), 0);
        QVERIFY(!back.currentPicture().isNull());
    }
};

QTEST_MAIN(tst_IptvPanels)
#include "tst_IptvPanels.moc"
