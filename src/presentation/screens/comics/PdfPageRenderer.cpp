/*
 * Runs a PdfWorker on a thread of its own, sends it open and render requests as queued calls and
 * relays its signals back. The worker is held through a guarded pointer, so requests made after it
 * is gone are dropped.
 */
#include "presentation/screens/comics/PdfPageRenderer.h"

#include "presentation/screens/comics/PdfWorker.h"

#include <QThread>

PdfPageRenderer::PdfPageRenderer(QObject *parent) : QObject(parent)
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("PdfPageRenderer"));
    auto *worker = new PdfWorker;
    worker->moveToThread(m_thread);
    m_worker = worker;
    // Queued across the threads; a renderer gone meanwhile receives nothing.
    connect(worker, &PdfWorker::opened, this, &PdfPageRenderer::opened);
    connect(worker, &PdfWorker::failed, this, &PdfPageRenderer::failed);
    connect(worker, &PdfWorker::rendered, this, &PdfPageRenderer::rendered);
    // The worker and the thread free themselves once the thread has run out of work.
    QObject::connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
}

PdfPageRenderer::~PdfPageRenderer()
{
    // Only asks the thread to stop; the finished connections made in the constructor then delete
    // the worker and the thread, so neither is deleted here.
    if (m_thread) m_thread->quit();
}

void PdfPageRenderer::open(QByteArray bytes)
{
    auto *worker = qobject_cast<PdfWorker *>(m_worker.data());
    if (!worker) return;
    // The bytes are moved into the lambda, which runs on the worker's thread.
    QMetaObject::invokeMethod(worker, [worker, bytes = std::move(bytes)] { worker->open(bytes); }, Qt::QueuedConnection);
}

void PdfPageRenderer::render(int page, QSize box)
{
    auto *worker = qobject_cast<PdfWorker *>(m_worker.data());
    if (!worker) return;
    QMetaObject::invokeMethod(worker, [worker, page, box] { worker->render(page, box); }, Qt::QueuedConnection);
}
