/*
 * Checks the animated sign-in background by stopping the shared AnimationClock at a fixed time,
 * mounting a KidAuthBackground in a 1280×720 window, then moving the clock and reading back where
 * the clouds and mascot say they are, along with grabbed pixels. Every test that mounts goes
 * through mountBackground, which sets the clock before the widgets are built. cleanup clears the
 * Units window, destroys the window and resumes real time, so each test starts from the same
 * state. Other tests cover the floaty logo's bob, the decor taking no focus or mouse input, and
 * the clock's ticker count rising and falling with visibility. Expected positions are fractions of
 * the window size, so a resize shows up as scaled coordinates.
 */
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/DriftingClouds.h"
#include "presentation/widgets/DriftingMascot.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/KidFloatyLogo.h"
#include "presentation/widgets/SvgPixmapCache.h"

#include <QLabel>
#include <QTest>
#include <memory>

namespace {
// Table times are added to this, so each row describes time elapsed since the mount rather than an
// absolute clock value.
constexpr qint64 kStart = 1000000; // the stopped clock's time when each view is mounted

// Gives the colour of the bare sky picture at a point when it covers the given size, so a grabbed
// frame can be compared with what shows where no decor is drawn.
QColor skyAt(QSize window, QPointF where)
{
    const QImage sky = SvgPixmapCache::covering(KidAuthBackground::skyPath(), window, 1.0).toImage();
    return sky.pixelColor(where.toPoint());
}

// Sum of per-channel differences, ignoring alpha, ranging from 0 to 765 (white against black). The
// tests read above 60 as "something is drawn here" and below 8 as "plain sky".
int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}
} // namespace

class tst_KidAuthBackground final : public QObject {
    Q_OBJECT

private:
    // Owns the top-level window. Resetting it destroys the background and the logo parented to it,
    // which the ticker-release check depends on.
    std::unique_ptr<QWidget> m_window;

    // A 1280×720 window holding a background mounted at kStart on the stopped clock.
    KidAuthBackground *mountBackground(QSize area = {1280, 720})
    {
        // Set before any widget exists so the animations count from kStart.
        AnimationClock::instance()->setTime(kStart);
        m_window = std::make_unique<QWidget>();
        // The window stays 1280×720 even when area is smaller, because the decor follows the
        // window and not the background's own rectangle.
        m_window->resize(1280, 720);
        Units::setWindow(m_window.get());
        // The label becomes the content child. Parenting the background to the window means it is
        // deleted with the window.
        auto *background = new KidAuthBackground(new QLabel(QStringLiteral("content")), m_window.get());
        background->setGeometry(QRect(QPoint(0, 0), area));
        m_window->show();
        // Yields null when the window is never exposed. Callers QVERIFY the pointer, so the test
        // fails instead of dereferencing it.
        if (!QTest::qWaitForWindowExposed(m_window.get())) return nullptr;
        return background;
    }

private Q_SLOTS:
    void initTestCase() { MyThemApp::loadFonts(); }
    void cleanup()
    {
        // Cleared before the window is destroyed so Units is not left holding a deleted window.
        Units::setWindow(nullptr);
        m_window.reset();
        // Without this, a stopped clock would carry into the next test or into other code in the
        // same run.
        AnimationClock::instance()->resumeRealTime();
    }

    void cloudsFollowTheirTable_data()
    {
        QTest::addColumn<int>("cloud");
        QTest::addColumn<qint64>("atMs");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("width");
        // Left edge W × (from + (to − from) × t), top H × top, t = elapsed ÷ crossing time.
        QTest::newRow("cloud 1 at 0 s starts 30 % left of the window") << 0 << qint64(0) << -384.0 << 57.6 << 140.0;
        // Cloud 2 starts at 1280 × 1.4 = 1792, off the right edge, with its top at 720 × 0.18 =
        // 129.6.
        QTest::newRow("cloud 2 at 0 s starts at 140 %") << 1 << qint64(0) << 1792.0 << 129.6 << 100.0;
        QTest::newRow("cloud 3 at 0 s") << 2 << qint64(0) << -256.0 << 36.0 << 90.0;
        // t = 8 ÷ 70 ≈ 0.114, so x = 1280 × (−0.3 + 0.183) ≈ −149.9. The top stays at 720 × 0.08 =
        // 57.6.
        QTest::newRow("cloud 1 at 8 s") << 0 << qint64(8000) << 1280 * (-0.3 + 1.6 * 8 / 70) << 57.6 << 140.0;
        QTest::newRow("cloud 2 at 8 s travels leftwards") << 1 << qint64(8000) << 1280 * (1.4 - 1.8 * 8 / 70) << 129.6 << 100.0;
        // Cloud 3 takes 78 s to cross, so t = 8 ÷ 78 here.
        QTest::newRow("cloud 3 at 8 s") << 2 << qint64(8000) << 1280 * (-0.2 + 1.6 * 8 / 78) << 36.0 << 90.0;
        // At 69 999 ms, x = 1280 × (1.4 − 1.8 × 69.999 ÷ 70) ≈ −511.97, within the 0.05 tolerance
        // of −512.
        QTest::newRow("cloud 2 at the end of its crossing reaches -40 %") << 1 << qint64(69999) << -512.0 << 129.6 << 100.0;
        // At exactly 70 s the elapsed time wraps to 0, so the cloud is back at 1280 × −0.3 = −384.
        QTest::newRow("cloud 1 starts over after 70 s") << 0 << qint64(70000) << -384.0 << 57.6 << 140.0;
    }
    void cloudsFollowTheirTable()
    {
        QFETCH(int, cloud);
        QFETCH(qint64, atMs);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, width);
        KidAuthBackground *background = mountBackground();
        QVERIFY(background);
        AnimationClock::instance()->setTime(kStart + atMs);
        // Indices are zero-based: "cloud 1" in the table is index 0.
        const QRectF drawn = background->clouds()->cloudRect(cloud);
        QVERIFY2(std::abs(drawn.x() - x) < 0.05, qPrintable(QString::number(drawn.x())));
        QVERIFY(std::abs(drawn.y() - y) < 0.05);
        // Width is compared exactly because the table gives each cloud the same width at every
        // time.
        QCOMPARE(drawn.width(), width);
        QVERIFY(drawn.height() > 0);
    }

    void mascotSwingsThroughSixStretches_data()
    {
        QTest::addColumn<qint64>("atMs");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("degrees");
        // x is a fraction of the window width and degrees is the mascot's tilt. One loop lasts 32
        // s, split into the stretches listed below.
        QTest::newRow("start: left edge, 17° clockwise") << qint64(0) << 0.0 << 17.0;
        // An in-and-out ease passes its midpoint at half the time, so 4 s lands exactly halfway:
        // 0.175 and 20°.
        QTest::newRow("halfway through stretch 1 (eased)") << qint64(4000) << 0.175 << 20.0;
        QTest::newRow("end of stretch 1 at 8 s") << qint64(8000) << 0.35 << 23.0;
        QTest::newRow("end of stretch 2 at 16 s") << qint64(16000) << 0.85 << 17.0;
        QTest::newRow("end of stretch 3 at 18.56 s") << qint64(18560) << 0.72 << -17.0;
        QTest::newRow("end of stretch 4 at 24 s") << qint64(24000) << 0.35 << -23.0;
        QTest::newRow("end of stretch 5 at 29.44 s") << qint64(29440) << 0.1 << 17.0;
        // One millisecond before the loop's end, the easing has flattened out enough to sit within
        // 1e-3 of the start pose.
        QTest::newRow("just before the restart") << qint64(31999) << 0.0 << 17.0;
        // 32 s wraps to the start of the loop, giving the same pose as the previous row.
        QTest::newRow("restart at 32 s shows no jump") << qint64(32000) << 0.0 << 17.0;
    }
    void mascotSwingsThroughSixStretches()
    {
        QFETCH(qint64, atMs);
        QFETCH(double, x);
        QFETCH(double, degrees);
        KidAuthBackground *background = mountBackground();
        QVERIFY(background);
        AnimationClock::instance()->setTime(kStart + atMs);
        const DriftingMascot::Pose pose = background->mascot()->pose();
        // Checks the pose itself before checking how it turns into pixels.
        QVERIFY2(std::abs(pose.x - x) < 1e-3, qPrintable(QString::number(pose.x)));
        QVERIFY2(std::abs(pose.degrees - degrees) < 0.01, qPrintable(QString::number(pose.degrees)));
        const QRectF box = background->mascot()->pictureRect();
        // The picture's left edge is pose.x × 1280 within 1.5 px. At 8 s that is 0.35 × 1280 =
        // 448.
        QVERIFY(std::abs(box.x() - 1280 * x) < 1.5);
        // The top is fixed at 6 % of the height (43.2 px), and the width is fixed at 80 px.
        QCOMPARE(box.y(), 720 * 0.06);
        QCOMPARE(box.width(), 80.0);
    }

    void stretchesEaseInAndOut()
    {
        // A quarter into stretch 1 the eased mascot has covered far less than a quarter of the way.
        const DriftingMascot::Pose quarter = DriftingMascot::poseAt(0.25 * 0.25);
        // Linear motion would reach 0.35 × 0.25 = 0.0875. The eased pose must stay under 60 % of
        // that, which is 0.0525.
        QVERIFY(quarter.x > 0.0 && quarter.x < 0.35 * 0.25 * 0.6);
        const DriftingMascot::Pose threeQuarters = DriftingMascot::poseAt(0.25 * 0.75);
        // Linear motion would give 0.2625. The eased pose must already be past 0.2825 but not yet
        // at 0.35.
        QVERIFY(threeQuarters.x > 0.35 * 0.75 + 0.02 && threeQuarters.x < 0.35);
    }

    void piecesAreDrawnWhereTheyAre()
    {
        KidAuthBackground *background = mountBackground();
        QVERIFY(background);
        const QSize window(1280, 720);

        // At 8 s the mascot stands upright-ish at 35 %: its middle is not sky any more.
        AnimationClock::instance()->setTime(kStart + 8000);
        // This point is kept and checked again after the clock moves back to the start.
        const QPointF mascotMiddle = background->mascot()->pictureRect().center();
        QImage frame = background->grab().toImage();
        QVERIFY(distance(frame.pixelColor(mascotMiddle.toPoint()), skyAt(window, mascotMiddle)) > 60);
        // At the start that place is plain sky, and the mascot stands at the left edge.
        AnimationClock::instance()->setTime(kStart);
        frame = background->grab().toImage();
        // The same point, with the mascot gone to the left edge, must match the sky within a small
        // rounding margin.
        QVERIFY(distance(frame.pixelColor(mascotMiddle.toPoint()), skyAt(window, mascotMiddle)) < 8);
        const QPointF startMiddle = background->mascot()->pictureRect().center();
        QVERIFY(distance(frame.pixelColor(startMiddle.toPoint()), skyAt(window, startMiddle)) > 60);

        // Halfway through their crossings clouds 1 and 2 are both over the middle, near white.
        AnimationClock::instance()->setTime(kStart + 35000);
        frame = background->grab().toImage();
        for (int cloud : {0, 1}) {
            const QRectF drawn = background->clouds()->cloudRect(cloud);
            // Both left edges sit at 640, so each centre lies half a width to the right of the
            // window's middle.
            QVERIFY(std::abs(drawn.center().x() - 640 - drawn.width() / 2) < 1);
            const QColor c = frame.pixelColor(drawn.center().toPoint());
            // Every channel above 235 means near white at the cloud's centre.
            QVERIFY2(c.red() > 235 && c.green() > 235 && c.blue() > 235, qPrintable(c.name()));
        }
    }

    void decorKeepsTheWindowSize()
    {
        // A background in a smaller area still lays the decor out at the window's size.
        KidAuthBackground *background = mountBackground({600, 400});
        QVERIFY(background);
        // The decor fills the window's 1280×720 even though the background itself is only 600×400.
        QCOMPARE(background->clouds()->geometry(), QRect(0, 0, 1280, 720));
        QCOMPARE(background->mascot()->geometry(), QRect(0, 0, 1280, 720));
        // The content child keeps the background's own area.
        QCOMPARE(background->child()->geometry(), QRect(0, 0, 600, 400));
        AnimationClock::instance()->setTime(kStart + 8000);
        // 1280 × 0.35 = 448 exactly at the end of stretch 1.
        QCOMPARE(background->mascot()->pictureRect().x(), 1280 * 0.35);

        // The window grows: the decor follows, and the positions scale with it.
        m_window->resize(1600, 900);
        // Polls because the decor picks up the new size only after the window's resize has been
        // processed.
        QTRY_COMPARE(background->clouds()->geometry(), QRect(0, 0, 1600, 900));
        QCOMPARE(background->mascot()->geometry(), QRect(0, 0, 1600, 900));
        // Positions scale with the window: 1600 × 0.35 = 560, 900 × 0.06 = 54, and cloud 1's top
        // is 900 × 0.08 = 72.
        QVERIFY(std::abs(background->mascot()->pictureRect().x() - 1600 * 0.35) < 1e-6);
        QCOMPARE(background->mascot()->pictureRect().y(), 900 * 0.06);
        QCOMPARE(background->clouds()->cloudRect(0).y(), 900 * 0.08);
        QCOMPARE(background->child()->geometry(), QRect(0, 0, 600, 400));
    }

    void noInputNoFocusAndControllersReleased()
    {
        // Counts are taken relative to this starting value, so tickers registered elsewhere in the
        // run do not matter.
        const int before = AnimationClock::instance()->tickerCount();
        {
            KidAuthBackground *background = mountBackground();
            QVERIFY(background);
            // Parented to the window, so it is destroyed along with the rest when m_window is
            // reset.
            auto *logo = new KidFloatyLogo(64, m_window.get());
            logo->show();
            QCOMPARE(background->focusPolicy(), Qt::NoFocus);
            QCOMPARE(logo->focusPolicy(), Qt::NoFocus);
            QVERIFY(background->clouds()->testAttribute(Qt::WA_TransparentForMouseEvents));
            QVERIFY(background->mascot()->testAttribute(Qt::WA_TransparentForMouseEvents));
            QVERIFY(logo->testAttribute(Qt::WA_TransparentForMouseEvents));
            // Three clouds, the mascot and the logo tick while shown ...
            QCOMPARE(AnimationClock::instance()->tickerCount(), before + 5);
            m_window->hide();
            // Hiding the window must unregister all five tickers, and showing it again must
            // register them all again.
            QCOMPARE(AnimationClock::instance()->tickerCount(), before);
            m_window->show();
            QCOMPARE(AnimationClock::instance()->tickerCount(), before + 5);
        }
        // ... and release their controllers when they go.
        m_window.reset();
        QCOMPARE(AnimationClock::instance()->tickerCount(), before);
    }

    void framesTickOnRealTimeOnlyWhileShown()
    {
        KidAuthBackground *background = mountBackground();
        QVERIFY(background);
        // Leaves the stopped mode so frames come from the clock's own timer.
        AnimationClock::instance()->resumeRealTime();
        int frames = 0;
        // The lambda holds a reference to the local counter. It is disconnected at the end of the
        // test, before that counter goes away.
        connect(AnimationClock::instance(), &AnimationClock::frame, this, [&frames] { ++frames; });
        const double start = background->mascot()->progress();
        QTRY_VERIFY(frames > 3);
        QVERIFY(background->mascot()->progress() > start);
        m_window->hide();
        // Two intervals let a frame already on its way arrive before the count is taken. The next
        // ten intervals must add none.
        QTest::qWait(2 * AnimationClock::kFrameIntervalMs);
        const int hiddenFrames = frames;
        QTest::qWait(10 * AnimationClock::kFrameIntervalMs);
        QCOMPARE(frames, hiddenFrames);
        disconnect(AnimationClock::instance(), &AnimationClock::frame, this, nullptr);
    }

    void logoBobs_data()
    {
        QTest::addColumn<qint64>("atMs");
        QTest::addColumn<double>("offset");
        QTest::newRow("rest at 0 s") << qint64(0) << 0.0;
        // Offsets are in pixels, negative meaning up: an 8 s cycle rising 10 px at 4 s and
        // returning by 8 s.
        QTest::newRow("halfway up at 2 s (eased)") << qint64(2000) << -5.0;
        QTest::newRow("top at 4 s") << qint64(4000) << -10.0;
        QTest::newRow("halfway down at 6 s") << qint64(6000) << -5.0;
        QTest::newRow("back at rest at 8 s") << qint64(8000) << 0.0;
        QTest::newRow("top again at 12 s") << qint64(12000) << -10.0;
    }
    void logoBobs()
    {
        QFETCH(qint64, atMs);
        QFETCH(double, offset);
        // offsetAt is static and takes milliseconds since the cycle's start, so no widget or clock
        // is needed.
        QVERIFY(std::abs(KidFloatyLogo::offsetAt(atMs) - offset) < 1e-6);
        // Eased: a quarter of the way up in time is well under a quarter of the rise.
        QVERIFY(KidFloatyLogo::offsetAt(1000) > -2.5 && KidFloatyLogo::offsetAt(1000) < 0);
    }

    void logoPictureMovesByTheOffset()
    {
        // Set before construction so the logo's cycle starts at kStart.
        AnimationClock::instance()->setTime(kStart);
        KidFloatyLogo logo(160);
        // The size hint is twice as wide as the size argument and the same height: 160 gives
        // 320×160, and 64 gives 128×64.
        QCOMPARE(logo.sizeHint(), QSize(320, 160));
        QCOMPARE(KidFloatyLogo(64).sizeHint(), QSize(128, 64));
        logo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&logo));

        const QImage rest = logo.grab().toImage();
        AnimationClock::instance()->setTime(kStart + 4000);
        QCOMPARE(logo.offset(), -10.0);
        const QImage top = logo.grab().toImage();
        AnimationClock::instance()->setTime(kStart + 8000);
        // At 8 s the cycle is back at rest, so the frame must equal the first one pixel for pixel.
        QCOMPARE(logo.grab().toImage(), rest);

        // At the top the picture is the resting one moved up by exactly 10 px.
        QVERIFY(rest != top);
        int inked = 0;
        // Rows 0–149 of the top frame are compared with rows 10–159 of the resting frame, every
        // third column, so y + 10 stays inside the 160 px height.
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 320; x += 3) {
                QCOMPARE(top.pixel(x, y), rest.pixel(x, y + 10));
                // The corner pixel serves as background. Counting other pixels proves the
                // comparison crossed drawn parts and not only blank space.
                if (rest.pixel(x, y + 10) != rest.pixel(0, 0)) ++inked;
            }
        QVERIFY(inked > 1000);
    }
};

QTEST_MAIN(tst_KidAuthBackground)
#include "tst_KidAuthBackground.moc"
