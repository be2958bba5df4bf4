#pragma once
#include <QtGlobal>
#include <functional>

// The peak resident memory above the level before `work`, in bytes. The kernel's peak mark is
// reset first and freed heap handed back, so nothing left over from earlier work hides a cost.
// Linux only (/proc/self); -1 where it cannot be read.
qint64 peakExtraBytes(const std::function<void()> &work);
