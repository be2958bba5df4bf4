#pragma once
#include "support/ui/FakeVideoController.h"

#include <qcoro/qcorotask.h>
#include <QVariant>
#include <memory>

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
} // namespace PlayerTestSupport
