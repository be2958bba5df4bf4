#pragma once
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSizeF>

class QThread;

// Opens a PDF from its bytes and renders its pages on a thread of its own, so neither the parsing
// nor the rendering ever holds up the UI thread. The document and its pdfium state live on that
// thread only; this object, on the caller's thread, just forwards requests and results.
class PdfPageRenderer final : public QObject {
    Q_OBJECT
public:
    explicit PdfPageRenderer(QObject *parent = nullptr);
    // Returns at once: the thread ends after its current page and then frees the document.
    ~PdfPageRenderer() override;

    void open(QByteArray bytes);
    // Renders `page` (0-based) as large as fits in `box` device pixels, keeping its proportions.
    void render(int page, QSize box);

Q_SIGNALS:
    void opened(int pageCount);
    void failed(QString error);
    void rendered(int page, QSize box, QImage image);

private:
    QThread *m_thread = nullptr;
    QPointer<QObject> m_worker; // lives on m_thread
};
