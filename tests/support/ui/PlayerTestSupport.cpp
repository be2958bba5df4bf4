/*
 * Builds player screens on fake video controllers and drives a KeyWalk over every key and focus
 * position. useFakeControllers installs a screen factory that hands each new screen a fresh fake;
 * walkEveryKey's start pushes a new screen, feeds its fake two audio tracks, two subtitle tracks
 * and a playing state, and waits for focus; focusPosition names where the focus is. walkInAWindow
 * wraps the walk in a window of its own and afterwards removes the factory and clears the window
 * Units measures against.
 */
#include "support/ui/PlayerTestSupport.h"

#include "platform/ui/Navigator.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "platform/ui/Page.h"
#include "platform/ui/Units.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/TestWindow.h"

#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;

// The value is stored before `done` is set, so a test that polls and sees `done` true also finds
// the value.
QCoro::Task<> capture(QCoro::Task<QVariant> task, std::shared_ptr<PageResult> out)
{
    out->value = co_await task;
    out->done = true;
}

void PlayerTestSupport::useFakeControllers(std::shared_ptr<FakeVideoController> &fake, int &made)
{
    PlayerScreenBase::setControllerFactory(
        [&fake, &made](const QString &url, std::optional<AppVideoValue::Duration> start) {
            ++made;
            fake = std::make_shared<FakeVideoController>(url, start);
            return fake;
        });
}

QString PlayerTestSupport::focusPosition(const PlayerScreenBase *screen)
{
    // A null screen gives an empty name; with the overlay hidden every focus position is named the
    // same.
    if (!screen) return {};
    if (!screen->isOverlayShown()) return QStringLiteral("overlay hidden");
    switch (screen->openPanel()) {
    case PlayerScreenBase::Panel::Audio: return QStringLiteral("audio panel row %1").arg(screen->highlightedTrack());
    case PlayerScreenBase::Panel::Subtitles:
        return QStringLiteral("subtitle panel row %1").arg(screen->highlightedTrack());
    case PlayerScreenBase::Panel::None: break;
    }
    // With no panel open the name is the button grid's place, such as "row 1 column 2".
    return QStringLiteral("row %1 column %2").arg(screen->focusRow()).arg(screen->focusColumn());
}

PlayerTestSupport::WalkOutcome PlayerTestSupport::walkEveryKey(Navigator *nav,
                                                               const std::function<PlayerScreenBase *()> &make,
                                                               std::shared_ptr<FakeVideoController> &fake)
{
    // A 60 second hide delay keeps the overlay up during the walk, so positions do not all
    // collapse into "overlay hidden".
    PlayerScreenBase::setHideDelay(60s);
    QPointer<PlayerScreenBase> screen;
    KeyWalk walk;
    walk.nav = nav;
    walk.start = [&] {
        // Each restart first removes the player page left by the previous start, so only one
        // player screen ever sits over the first page.
        if (auto *old = qobject_cast<PlayerScreenBase *>(nav->currentPage())) nav->remove(old);
        screen = make();
        auto pushed = nav->push(screen);
        Q_UNUSED(pushed);
        // `fake` is filled by the factory during make(), so it is null only when no fake factory
        // is installed.
        if (fake) {
            fake->setAudioLabels({{1, QStringLiteral("English")}, {2, QStringLiteral("Arabic")}});
            fake->setSpuLabels({{3, QStringLiteral("English")}, {4, QStringLiteral("Arabic")}});
            fake->update(AppVideoValue::Changes{.isPlaying = true, .isInitialized = true, .isBuffering = false,
                                                .position = 60s, .duration = 20min});
        }
        // Waits up to 20 seconds; the result is ignored, so a screen that never gets ready shows
        // up as problems in the walk instead.
        [[maybe_unused]] bool ready =
            QTest::qWaitFor([&] { return screen && screen->hasFocus() && screen->tracksLoaded(); }, 20000);
    };
    walk.position = [&] { return focusPosition(screen); };
    // Every key must be taken: no key is expected to travel on to the navigator.
    walk.passesOn = [](const QString &, int) { return false; };
    WalkOutcome out;
    out.problems = walk.run();
    out.visited = walk.visited;
    // Removed only if it is still on top; a key may already have taken the screen away.
    if (screen && nav->currentPage() == screen) nav->remove(screen);
    // nullopt puts the default hide delay back.
    PlayerScreenBase::setHideDelay(std::nullopt);
    return out;
}

PlayerTestSupport::WalkOutcome PlayerTestSupport::walkInAWindow(bool rtl, const std::function<PlayerScreenBase *()> &make)
{
    QWidget window;
    Navigator *nav = TestWindow::withNavigator(window, rtl);
    // A plain first page, so the player screen is pushed over something as walkEveryKey expects.
    auto first = nav->push(new Page);
    Q_UNUSED(first);
    window.activateWindow();
    WalkOutcome out;
    if (!QTest::qWaitForWindowActive(&window)) {
        out.problems << QStringLiteral("the window did not become active");
        // Cleared before returning, since `window` is a local that goes when this returns.
        Units::setWindow(nullptr);
        return out;
    }
    std::shared_ptr<FakeVideoController> fake;
    int made = 0;
    useFakeControllers(fake, made);
    out = walkEveryKey(nav, make, fake);
    // Removed before returning because the factory holds references to the locals `fake` and
    // `made`.
    PlayerScreenBase::setControllerFactory({});
    Units::setWindow(nullptr);
    return out;
}
