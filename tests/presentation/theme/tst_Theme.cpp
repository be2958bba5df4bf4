/*
 * Qt Test suite for the app theme: bundled fonts, Fusion style, dark palette, Font Awesome icons,
 * window-relative sizing and text slots. initTestCase applies the theme and registers m_window
 * with Units at 1280×720, and later tests derive their expected sizes from that size. Icon checks
 * render glyphs and count non-transparent pixels to tell filled shapes from outlines. textSlots is
 * data-driven: each row names a slot, the unit count it is expected to pass to Units::sp, and its
 * weight.
 */
#include "platform/ui/Units.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QRawFont>
#include <QSignalSpy>
#include <QStyle>
#include <QWidget>
#include <QtTest>

using Slot = MyThemApp::TextSlot;
// Registers the enum as a metatype so QTest::addColumn<Slot> and QFETCH can carry it as a test
// data column.
Q_DECLARE_METATYPE(MyThemApp::TextSlot)

namespace {
// The number of pixels that differ from the background: a crude "something was drawn" measure.
int inkPixels(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++ink;
    return ink;
}

QImage glyphImage(char32_t codePoint, FaIcon::Style style)
{
    // The glyph is white on transparent, so its alpha channel alone marks the drawn shape for
    // inkPixels.
    return FaIcon::pixmap(codePoint, style, 48, Qt::white).toImage();
}
} // namespace

class tst_Theme final : public QObject {
    Q_OBJECT

private:
    // The window whose size Units measures; moving it away from 1280×720 changes every expected
    // number below.
    QWidget m_window;

private Q_SLOTS:
    void initTestCase()
    {
        MyThemApp::applyTo(*qApp);
        m_window.resize(1280, 720);
        Units::setWindow(&m_window);
    }
    void cleanupTestCase() { Units::setWindow(nullptr); }

    void fontsComeFromResources()
    {
        QStringList bundled;
        QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
        while (it.hasNext()) bundled << QFileInfo(it.next()).fileName();
        for (const char *name : {"Tajawal-400Regular.ttf", "Tajawal-500Medium.ttf", "Tajawal-700Bold.ttf",
                                 "Tajawal-800ExtraBold.ttf", "fa-solid-900.ttf", "fa-regular-400.ttf", "fa-brands-400.ttf"})
            QVERIFY2(bundled.contains(QLatin1String(name)), name);

        QVERIFY(MyThemApp::loadFonts());
        QVERIFY(MyThemApp::loadFonts());  // a second call registers nothing twice
        QCOMPARE(MyThemApp::tajawalFamily(), QStringLiteral("Tajawal"));
        QCOMPARE(MyThemApp::faBrandsFamily(), QStringLiteral("Font Awesome 6 Brands"));
        // QFontInfo reports the family that was actually matched, so this fails if Tajawal did not
        // load and a fallback font was substituted.
        QCOMPARE(QFontInfo(MyThemApp::textStyle(Slot::titleLarge)).family(), QStringLiteral("Tajawal"));
        QCOMPARE(QFontInfo(qApp->font()).family(), QStringLiteral("Tajawal"));
        QCOMPARE(qApp->style()->name().toLower(), QStringLiteral("fusion"));
        QCOMPARE(qApp->palette().color(QPalette::Window), QColor(0x12, 0x12, 0x12));
        QCOMPARE(qApp->palette().color(QPalette::Highlight), QColor(0xD8, 0x1F, 0x26));
    }

    void iconStylesPickTheirOwnFont()
    {
        // The solid and regular faces share a family; each style must reach its own file.
        QCOMPARE(QRawFont::fromFont(FaIcon::font(FaIcon::Style::Solid, 32)).styleName(), QStringLiteral("Solid"));
        QCOMPARE(QRawFont::fromFont(FaIcon::font(FaIcon::Style::Regular, 32)).styleName(), QStringLiteral("Regular"));
        QCOMPARE(QFontInfo(FaIcon::font(FaIcon::Style::Brands, 32)).family(), QStringLiteral("Font Awesome 6 Brands"));

        // The regular circle is an outline, the solid one a filled disc: far more ink.
        const int solid = inkPixels(glyphImage(FaIcon::kCircleCheck, FaIcon::Style::Solid));
        const int regular = inkPixels(glyphImage(FaIcon::kCircleCheck, FaIcon::Style::Regular));
        QVERIFY(regular > 50);
        // Requires the solid disc to have more than 1.5× the regular outline's ink; for example,
        // regular 400 needs solid above 600.
        QVERIFY2(solid * 2 > regular * 3, qPrintable(QStringLiteral("%1 vs %2").arg(solid).arg(regular)));
        QVERIFY(inkPixels(glyphImage(0xf167 /* youtube */, FaIcon::Style::Brands)) > 50);

        const QPixmap fromIcon = FaIcon::icon(FaIcon::kXmark, FaIcon::Style::Solid, Qt::white).pixmap(24, 24);
        QCOMPARE(fromIcon.size(), QSize(24, 24));
        QVERIFY(inkPixels(fromIcon.toImage()) > 20);
    }

    void unitsFollowTheWindow()
    {
        // w and h are percentages of the window: 10% of 1280 is 128, and 10% of 720 is 72.
        QCOMPARE(Units::w(10), 128.0);
        QCOMPARE(Units::h(10), 72.0);
        QCOMPARE(Units::devicePixelRatio(), 1.0);
        // 18 × (129.6 + 230.4 + 1 × 1280 / 720) / 2.08 / 100
        QVERIFY(qAbs(Units::sp(18) - 31.3077) < 1e-3);
        QVERIFY(qAbs(Units::sp(14) - 18.9658) < 1e-3);

        m_window.show();
        // The window is shown and exposed first, so the resize below arrives as a real resize of a
        // visible window.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        QSignalSpy spy(Units::instance(), &Units::changed);
        m_window.resize(800, 600);
        // QTRY polls the event loop until the spy sees the change or the timeout expires, because
        // the signal may not be emitted synchronously.
        QTRY_VERIFY(spy.count() >= 1);
        // 50% of the new 800-pixel width is 400.
        QCOMPARE(Units::w(50), 400.0);
        // 10 × (60 + 80 + 1 × 800 / 600) / 208
        QVERIFY(qAbs(Units::sp(10) - 6.7949) < 1e-3);
        m_window.resize(1280, 720);
        // Restores 1280×720 so that textSlots, which runs later, sees the size it expects.
        QTRY_COMPARE(Units::windowSize(), QSizeF(1280, 720));

        QWidget empty;
        empty.resize(0, 0);
        Units::setWindow(&empty);
        // With a zero-size window, sp must return exactly 0 rather than a value computed from a
        // zero height.
        QCOMPARE(Units::sp(18), 0.0);
        Units::setWindow(&m_window);
    }

    void textSlots_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("weight");
        // headlineMedium and titleMedium both use 18 units, and headlineSmall and titleSmall both
        // use 16; the weight column is what tells them apart.
        QTest::newRow("displayLarge") << Slot::displayLarge << 24 << int(QFont::Bold);
        QTest::newRow("displayMedium") << Slot::displayMedium << 22 << int(QFont::Bold);
        QTest::newRow("displaySmall") << Slot::displaySmall << 20 << int(QFont::Bold);
        QTest::newRow("headlineMedium") << Slot::headlineMedium << 18 << int(QFont::Bold);
        QTest::newRow("headlineSmall") << Slot::headlineSmall << 16 << int(QFont::Bold);
        QTest::newRow("titleLarge") << Slot::titleLarge << 14 << int(QFont::Bold);
        QTest::newRow("titleMedium") << Slot::titleMedium << 18 << int(QFont::Normal);
        QTest::newRow("titleSmall") << Slot::titleSmall << 16 << int(QFont::Normal);
    }
    void textSlots()
    {
        QFETCH(Slot, slot);
        QFETCH(int, units);
        QFETCH(int, weight);
        QCOMPARE(MyThemApp::textSize(slot), Units::sp(units));
        const QFont font = MyThemApp::textStyle(slot);
        // The font stores an integer pixel size, so it is compared with the rounded sp value while
        // textSize keeps the unrounded one.
        QCOMPARE(font.pixelSize(), qRound(Units::sp(units)));
        QCOMPARE(int(font.weight()), weight);
        QCOMPARE(font.family(), QStringLiteral("Tajawal"));
        QCOMPARE(MyThemApp::textColor(slot), QColor(Qt::white));
    }

    void decorBackgroundIsAbsolute()
    {
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QImage image(200, 10, QImage::Format_ARGB32);
            QPainter p(&image);
            p.setLayoutDirection(direction);
            // The same brush is painted under both layout directions, and the edge colours are
            // checked identically, so the gradient must not mirror for right-to-left.
            p.fillRect(image.rect(), kDecorBackground(image.rect()));
            p.end();
            QCOMPARE(QColor(image.pixel(0, 5)), QColor(0x17, 0x1A, 0x1D));
            QCOMPARE(QColor(image.pixel(199, 5)), QColor(0x13, 0x15, 0x18));
        }
        // The IPTV variant is a plain black brush.
        QCOMPARE(kDecorIptvBackground().color(), QColor(Qt::black));
    }
};

QTEST_MAIN(tst_Theme)
#include "tst_Theme.moc"
