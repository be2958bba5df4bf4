#pragma once
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>

class QBuffer;
class QPdfDocument;

// The document side of PdfPageRenderer: made for and used on the renderer's thread only.
class PdfWorker final : public QObject {
    Q_OBJECT
public:
    PdfWorker() = default;
    ~PdfWorker() override;

    void open(const QByteArray &bytes);
    void render(int page, QSize box);

Q_SIGNALS:
    void opened(int pageCount);
    void failed(QString error);
    void rendered(int page, QSize box, QImage image);

private:
    void report();

    QBuffer *m_buffer = nullptr;
    QPdfDocument *m_document = nullptr;
    bool m_reported = false;
};
