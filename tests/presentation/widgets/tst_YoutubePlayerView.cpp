// The shared YouTube player view: the video at 16:9 in the middle, our own controls over it that
// hide three seconds after they were last shown, the progress in the theme's colours, and the
// focus left with the screen around it; then the real web player against the local stand-in.
#include "helpers/Translator.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/YoutubePlayerControls.h"
#include "presentation/widgets/YoutubePlayerView.h"
#include "support/ui/ColourCount.h"
#include "support/ui/FakeYoutubePlayer.h"
#include "support/ui/Screenshot.h"
#include "support/ui/YoutubeStandIn.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Upper bound in milliseconds for every QTRY wait below. QTRY returns as soon as its condition
// holds, so the bound matters only when something hangs or the real web player is slow to load and
// play.
constexpr int kWait = 30000;

// A screen's focused widget beside the player view.
struct Host {
    // Declared first so it exists before edit is created with it as parent. The window owns edit
    // and view through Qt parenting, so neither raw pointer is deleted on its own.
    QWidget window;
    QLineEdit *edit = new QLineEdit(&window);
    // Set in the constructor once the player has been moved into the view.
    YoutubePlayerView *view = nullptr;

    // The layout direction is set on the window so the row and the view inherit it: in RightToLeft
    // the edit sits on the right. The dark background gives the pixel counts a known colour
    // outside the video.
    explicit Host(std::unique_ptr<EmbeddedYoutubePlayer> player, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        window.setLayoutDirection(direction);
        window.setStyleSheet(QStringLiteral("background: #171A1D"));
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        // The view takes ownership of the player, which may be nullptr (withoutPlayerShowsNothing
        // passes none).
        view = new YoutubePlayerView(std::move(player), &window);
        row->addWidget(edit);
        // Stretch 1 gives the view all the width the edit does not need.
        row->addWidget(view, 1);
        window.resize(1280, 720);
    }
    // Focus is put on the edit before waiting, so true means the window is active and the edit
    // still holds focus. This is the starting point every focus check compares against.
    bool show()
    {
        window.show();
        window.activateWindow();
        edit->setFocus();
        return QTest::qWaitForWindowActive(&window) && edit->hasFocus();
    }
};

// QRect's right() and bottom() are inclusive (bottom = top + height - 1), hence the <= bounds.
// Callers convert to Format_RGB32, so pixel() returns 0xffRRGGBB and a match needs a colour
// constant with alpha 0xff.
int count(const QImage &image, QRgb colour, const QRect &region)
{
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.pixel(x, y) == colour) ++n;
    return n;
}

} // namespace

// init and cleanup install and remove FakeYoutubePlayer around each test, and the tests reach the
// player the view got through FakeYoutubePlayer::last(). realPlayerShowsTheClip uninstalls it
// itself to get the web player.
class tst_YoutubePlayerView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test; the failure text and time labels are drawn with these fonts.
    void initTestCase() { QVERIFY(MyThemApp::loadFonts()); }
    void init() { FakeYoutubePlayer::install(); }
    void cleanup() { FakeYoutubePlayer::uninstall(); }
    void videoIsSixteenByNineInTheMiddle_data();
    void videoIsSixteenByNineInTheMiddle();
    void controlsHideThreeSecondsAfterLastShown();
    void progressIsDrawnInTheThemeColours_data();
    void progressIsDrawnInTheThemeColours();
    void formatTime_data();
    void formatTime();
    void focusStaysWithTheScreen();
    void withoutPlayerShowsNothing();
    void videoThatCannotLoadSaysSo_data();
    void videoThatCannotLoadSaysSo();
    void realPlayerShowsTheClip_data();
    void realPlayerShowsTheClip();
};

// Height limits the wide row: 600 * 16 / 9 = 1066.67, truncated to 1066, and left = (1280 - 1066)
// / 2 = 107. Width limits the tall row: 800 * 9 / 16 = 450 and top = (720 - 450) / 2 = 135. An
// empty area gives an empty rect.
void tst_YoutubePlayerView::videoIsSixteenByNineInTheMiddle_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("video");
    QTest::newRow("exact") << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720);
    QTest::newRow("wide: bars left and right") << QRect(0, 0, 1280, 600) << QRect(107, 0, 1066, 600);
    QTest::newRow("tall: bars above and below") << QRect(0, 0, 800, 720) << QRect(0, 135, 800, 450);
    QTest::newRow("empty") << QRect() << QRect();
}

void tst_YoutubePlayerView::videoIsSixteenByNineInTheMiddle()
{
    QFETCH(QRect, area);
    QFETCH(QRect, video);
    QCOMPARE(YoutubePlayerView::videoRect(area), video);

    // With an empty area there is nothing to lay out, so only the pure rect calculation is
    // checked.
    if (area.isEmpty()) return;
    YoutubePlayerView view(EmbeddedYoutubePlayer::create(QStringLiteral("standInClip"), nullptr));
    view.resize(area.size());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.player());
    // The player's widget must be reparented into the view, and both it and the controls must
    // cover exactly the computed video rect.
    QCOMPARE(view.player()->view()->parentWidget(), &view);
    QCOMPARE(view.player()->view()->geometry(), video);
    QCOMPARE(view.controls()->geometry(), video);
}

// Shown at t0 and shown again at 1.5 s, the controls must hide no sooner than 2.9 s after the
// second show (100 ms slack for timer jitter). If the first timer were not restarted, they would
// hide about 1.5 s after the restart and fail the elapsed check.
void tst_YoutubePlayerView::controlsHideThreeSecondsAfterLastShown()
{
    Host host(EmbeddedYoutubePlayer::create(QStringLiteral("standInClip"), nullptr));
    QVERIFY(host.show());
    QVERIFY(!host.view->controlsShown());
    QElapsedTimer clock;
    clock.start();
    host.view->showControls();
    QVERIFY(host.view->controlsShown());
    // Shown again half-way: the three seconds start over.
    QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= 1500, kWait);
    // Measured from the second show, which is what the three seconds count from.
    clock.restart();
    host.view->showControls();
    QTRY_VERIFY_WITH_TIMEOUT(!host.view->controlsShown(), kWait);
    QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));

    // The player starting, pausing or resuming shows them too; so does a click on the video.
    FakeYoutubePlayer::last()->setState(EmbeddedYoutubePlayer::State::Playing);
    // Checked at once with no wait: the fake's state change must show the controls synchronously.
    QVERIFY(host.view->controlsShown());
    QTRY_VERIFY_WITH_TIMEOUT(!host.view->controlsShown(), kWait);
    // The click lands in the centre of the video; the focus test checks that the same click leaves
    // the video untouched.
    QTest::mouseClick(host.view, Qt::LeftButton, {}, host.view->videoRect().center());
    QVERIFY(host.view->controlsShown());
}

// Positions over a 60-second duration: 15 is a quarter, 45 three quarters, and 0 puts the handle
// at the bar's left edge.
void tst_YoutubePlayerView::progressIsDrawnInTheThemeColours_data()
{
    QTest::addColumn<double>("position");
    QTest::newRow("start") << 0.0;
    QTest::newRow("a quarter") << 15.0;
    QTest::newRow("three quarters") << 45.0;
}

void tst_YoutubePlayerView::progressIsDrawnInTheThemeColours()
{
    QFETCH(double, position);
    Host host(EmbeddedYoutubePlayer::create(QStringLiteral("standInClip"), nullptr));
    QVERIFY(host.show());
    FakeYoutubePlayer *player = FakeYoutubePlayer::last();
    player->setDuration(60);
    player->setState(EmbeddedYoutubePlayer::State::Playing);
    player->setPosition(position);
    YoutubePlayerControls *controls = host.view->controls();
    // The state change to Playing has shown the controls, so the bar and handle are drawn in the
    // grab below.
    QVERIFY(controls->isShown());

    const QImage shown = controls->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRectF bar = controls->barRect();
    const QPointF handle = controls->handleCentre();
    // The handle's x is linear in the position. With a bar starting at 100 and 1000 wide, position
    // 15 gives 100 + 1000 * 15 / 60 = 350.
    QCOMPARE(handle.x(), bar.left() + bar.width() * position / 60);
    // The handle sits where the video is; the played part runs from the start up to it.
    QVERIFY(count(shown, MyThemApp::kFocusRing, QRect(handle.toPoint() - QPoint(3, 3), QSize(7, 7))) > 20);
    // A one-pixel-high row on the bar's centre line, from one past its left edge to 9 pixels short
    // of the handle. The 9-pixel margin keeps the handle's own drawing out. At position 0 this
    // rect's right is left of its left, so its width is not positive and the check is skipped.
    const QRect before(QPoint(int(bar.left()) + 1, int(bar.center().y())), QPoint(int(handle.x()) - 9, int(bar.center().y())));
    const QRect after(QPoint(int(handle.x()) + 9, int(bar.center().y())), QPoint(int(bar.right()) - 1, int(bar.center().y())));
    if (before.width() > 0) QCOMPARE(count(shown, MyThemApp::kProgress, before), before.width());
    QCOMPARE(count(shown, MyThemApp::kProgress, after), 0);

    // Hidden: only the thin line at the foot, played up to the same point.
    host.view->controls()->setShown(false);
    const QImage hidden = controls->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int foot = hidden.height() - 1;
    // With a 1000-pixel-wide grab and position 15, 1000 * 15 / 60 = 250 pixels of the bottom row
    // must be in the progress colour; int() truncates.
    const int playedTo = int(hidden.width() * position / 60);
    QCOMPARE(count(hidden, MyThemApp::kFocusRing, hidden.rect()), 0);
    QCOMPARE(count(hidden, MyThemApp::kProgress, QRect(0, foot, hidden.width(), 1)), playedTo);
    // The rect ends four rows above the foot, so the line may be up to four rows thick but no
    // progress colour may appear above it.
    QCOMPARE(count(hidden, MyThemApp::kProgress, QRect(0, 0, hidden.width(), foot - 3)), 0);
}

// Fractions are truncated (9.9 gives 0:09). 754 = 12 * 60 + 34, and 3725 = 1 h 2 min 5 s, so hours
// appear only from an hour on, with minutes then padded to two digits. Negative and NaN both give
// 0:00.
void tst_YoutubePlayerView::formatTime_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0:00";
    QTest::newRow("fraction dropped") << 9.9 << "0:09";
    QTest::newRow("minutes") << 754.0 << "12:34";
    QTest::newRow("an hour on") << 3725.0 << "1:02:05";
    QTest::newRow("negative") << -3.0 << "0:00";
    QTest::newRow("not a number") << std::nan("") << "0:00";
}

void tst_YoutubePlayerView::formatTime()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(YoutubePlayerControls::formatTime(seconds), text);
}

// Neither the view nor its controls take focus, so clicks on the video's centre and near the
// corner leave it in the edit. The key typed into the focused widget must land there as "b".
void tst_YoutubePlayerView::focusStaysWithTheScreen()
{
    Host host(EmbeddedYoutubePlayer::create(QStringLiteral("standInClip"), nullptr));
    QVERIFY(host.show());
    QCOMPARE(host.view->focusPolicy(), Qt::NoFocus);
    QCOMPARE(host.view->controls()->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(host.view, Qt::LeftButton, {}, host.view->videoRect().center());
    QTest::mouseClick(host.view, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(host.edit->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    QCOMPARE(host.edit->text(), QStringLiteral("b"));
    // The fake records every call: a click never plays or pauses the video.
    QVERIFY(FakeYoutubePlayer::last()->calls().isEmpty());
}

void tst_YoutubePlayerView::withoutPlayerShowsNothing()
{
    // A view built without a player must still lay out, show and leave focus where it was.
    Host host(nullptr);
    QVERIFY(host.show());
    QVERIFY(!host.view->player());
    // Showing the controls with no player must not take focus or fail.
    host.view->showControls();
    QVERIFY(host.edit->hasFocus());
}

// Every combination of no player or a failed player with a left-to-right or right-to-left locale.
void tst_YoutubePlayerView::videoThatCannotLoadSaysSo_data()
{
    QTest::addColumn<bool>("withPlayer");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("no player, en") << false << false;
    QTest::newRow("no player, ar") << false << true;
    QTest::newRow("failed player, en") << true << false;
    QTest::newRow("failed player, ar") << true << true;
}

void tst_YoutubePlayerView::videoThatCannotLoadSaysSo()
{
    QFETCH(bool, withPlayer);
    QFETCH(bool, rtl);
    // Set before the view is built, so the failure label is translated into that locale when the
    // view creates it.
    Translator::instance().setLocale(localeFromCode(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
    std::unique_ptr<EmbeddedYoutubePlayer> player;
    // Only built when the row asks for a player; otherwise the view gets nullptr.
    if (withPlayer) player = EmbeddedYoutubePlayer::create(QStringLiteral("aqz-KE-bpKQ"), nullptr);
    QCOMPARE(bool(player), withPlayer);
    Host host(std::move(player), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(host.show());
    QLabel *words = host.view->failureLabel();
    // The label's text exists from the start in both cases; only its visibility depends on the
    // player's state.
    QCOMPARE(words->text(), i18n::tr(QStringLiteral("could_not_load_content")));
    if (withPlayer) {
        // A player that is loading shows no words; one that failed does.
        QVERIFY(!words->isVisible());
        FakeYoutubePlayer::last()->fail(QStringLiteral("refused"));
    }
    QVERIFY(words->isVisible());
    QVERIFY(!host.view->controls()->isVisible());
    // The message sits inside the video's area, with the controls hidden over it.
    QVERIFY(host.view->videoRect().contains(words->geometry()));
    // The file name carries the case and language, so each of the four looks is kept as its own
    // picture.
    Screenshot::save(&host.window, QStringLiteral("youtube-cannot-load-") + (withPlayer ? QStringLiteral("failed-") : QStringLiteral("none-"))
                                       + (rtl ? QStringLiteral("ar") : QStringLiteral("en")));
}

void tst_YoutubePlayerView::realPlayerShowsTheClip_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("ar") << Qt::RightToLeft;
    QTest::newRow("en") << Qt::LeftToRight;
}

void tst_YoutubePlayerView::realPlayerShowsTheClip()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Removing the fake makes create() build the web player for this test; the next init installs
    // the fake again.
    FakeYoutubePlayer::uninstall();
    YoutubeStandIn standIn;
    QString error;
    // If YoutubeStandIn cannot serve, the error text it filled in is printed with the failure.
    QVERIFY2(standIn.isReady(&error), qPrintable(error));
    auto player = EmbeddedYoutubePlayer::create(QString::fromLatin1(YoutubeStandIn::kClipId), nullptr, &error);
    QVERIFY2(player, qPrintable(error));
    Host host(std::move(player), direction);
    QVERIFY(host.show());
    EmbeddedYoutubePlayer *web = host.view->player();
    // Waiting for playback past one second means frames are being drawn before the picture is
    // grabbed.
    QTRY_VERIFY_WITH_TIMEOUT(web->isPlaying() && web->position() > 1.0, kWait);
    host.view->showControls();
    // The test picture is drawn in the video's place, not a flat colour.
    const QRect video = host.view->videoRect().adjusted(40, 40, -40, -120);
    // More than 8 distinct colours in the area rules out a blank or single-colour player.
    QTRY_VERIFY_WITH_TIMEOUT(colours(host.view->grab().toImage(), video) > 8, kWait);
    // Even a live web player must not take focus from the screen's edit.
    QVERIFY(host.edit->hasFocus());
    Screenshot::save(&host.window, QStringLiteral("youtube-player-view-%1")
                                       .arg(direction == Qt::RightToLeft ? QStringLiteral("ar") : QStringLiteral("en")));
}

// QTEST_MAIN gives the test a QApplication, which the widgets need.
QTEST_MAIN(tst_YoutubePlayerView)
#include "tst_YoutubePlayerView.moc"
