/*
 * Awaits a slot's result, returning at once when it was delivered before the await began.
 */
#include "platform/ui/ResultSlot.h"

#include <qcoro/qcorosignal.h>

QCoro::Task<QVariant> ResultSlot::await(std::shared_ptr<ResultSlot> slot)
{
    if (slot->isDone()) co_return slot->result();
    const QVariant result = co_await qCoro(slot.get(), &ResultSlot::done);
    co_return result;
}
