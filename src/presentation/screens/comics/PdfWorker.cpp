/*
 * Owns the QPdfDocument and its QBuffer on the renderer's thread, loads one PDF and renders pages
 * scaled to a requested box. A load reports one outcome only: opened with the page count, or
 * failed.
 */
#include "presentation/screens/comics/PdfWorker.h"

#include <QBuffer>
#include <QPdfDocument>

PdfWorker::~PdfWorker()
{
    // The document reads from the buffer: it goes first.
    delete m_document;
    delete m_buffer;
}

void PdfWorker::open(const QByteArray &bytes)
{
    if (m_document) return;
    m_buffer = new QBuffer;
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = new QPdfDocument;
    connect(m_document, &QPdfDocument::statusChanged, this, [this] { report(); });
    m_document->load(m_buffer);
    // Checked once directly as well, since the load may already have reached Ready or Error.
    report();
}

void PdfWorker::report()
{
    const QPdfDocument::Status status = m_document->status();
    if (m_reported || (status != QPdfDocument::Status::Ready && status != QPdfDocument::Status::Error)) return;
    m_reported = true;
    // A ready document with no pages counts as a failure.
    const int pages = status == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
    if (pages > 0) Q_EMIT opened(pages);
    else Q_EMIT failed(QStringLiteral("not a readable PDF"));
}

void PdfWorker::render(int page, QSize box)
{
    if (!m_document || m_document->status() != QPdfDocument::Status::Ready) return;
    if (page < 0 || page >= m_document->pageCount() || box.isEmpty()) return;
    const QSizeF points = m_document->pagePointSize(page);
    if (points.isEmpty()) return;
    // For example, a 600×800 point page in a 300×300 box renders at 225×300; the size never falls
    // below 1×1.
    const QSize size = points.scaled(QSizeF(box), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    Q_EMIT rendered(page, box, m_document->render(page, size));
}
