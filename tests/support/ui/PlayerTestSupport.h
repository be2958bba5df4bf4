#pragma once
#include "support/ui/FakeVideoController.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class Navigator;
class PlayerScreenBase;

// What a pushed player page returned, once it has closed.
struct PageResult {
    bool done = false;
    QVariant value;
};

// Awaits the page's result into `out`; the test polls out->done.
QCoro::Task<> capture(QCoro::Task<QVariant> task, std::shared_ptr<PageResult> out);

namespace PlayerTestSupport {
// Every player screen made from now on gets a new FakeVideoController: the last one is kept in
// `fake` and `made` counts them. Both must outlive the factory; the caller removes it with
// PlayerScreenBase::setControllerFactory({}).
void useFakeControllers(std::shared_ptr<FakeVideoController> &fake, int &made);
// Names a player screen's focus position for a key walk: the overlay hidden, the open track panel
// and its highlighted row, or the focused button's row and column.
QString focusPosition(const PlayerScreenBase *screen);

struct WalkOutcome {
    QStringList problems;
    QStringList visited;
};
// Walks the player screens `make` builds, each pushed on `nav` over its first page, with every key
// of the remote from every focus position; the engine (the last fake in `fake`) has opened the
// stream with two audio and two subtitle tracks, so both panels open. Every key-down must be
// taken. The overlay stays shown for the walk.
WalkOutcome walkEveryKey(Navigator *nav, const std::function<PlayerScreenBase *()> &make,
                         std::shared_ptr<FakeVideoController> &fake);
// The same walk in a window of its own (right to left when `rtl`), on fake engines.
WalkOutcome walkInAWindow(bool rtl, const std::function<PlayerScreenBase *()> &make);
} // namespace PlayerTestSupport
