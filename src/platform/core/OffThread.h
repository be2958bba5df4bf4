#pragma once
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <functional>

// Work too heavy for the UI thread (decoding large bodies, scaling pictures, reading and writing
// the picture cache) runs on the thread pool; the caller resumes on its own thread.
namespace OffThread {

// `work` must not throw: it returns its failure value instead. It must not touch objects that
// live on the caller's thread, since it runs while that thread goes on.
template <class T>
QCoro::Task<T> run(std::function<T()> work)
{
    co_return co_await QtConcurrent::run(std::move(work));
}

} // namespace OffThread
