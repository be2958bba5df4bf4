#include "presentation/screens/start/QrCodeView.h"
#include "presentation/theme/MyThemApp.h"

#include "platform/core/DebugLog.h"

#include <QPainter>

#include <qrcodegen.hpp>

#include <exception>
#include <vector>

QrCodeView::QrCodeView(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    setFocusPolicy(Qt::NoFocus);
}

void QrCodeView::setText(const QString &text)
{
    m_text = text;
    m_size = 0;
    m_version = 0;
    m_modules.clear();
    const QByteArray utf8 = text.toUtf8();
    const std::vector<std::uint8_t> bytes(utf8.begin(), utf8.end());
    try {
        const std::vector<qrcodegen::QrSegment> segments{qrcodegen::QrSegment::makeBytes(bytes)};
        // No boost: the level stays L, which keeps the modules as large as possible.
        const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeSegments(
            segments, qrcodegen::QrCode::Ecc::LOW, qrcodegen::QrCode::MIN_VERSION, qrcodegen::QrCode::MAX_VERSION,
            -1, false);
        const int size = qr.getSize();
        m_version = qr.getVersion();
        m_ecl = int(qr.getErrorCorrectionLevel());
        QVector<bool> modules(size * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) modules[y * size + x] = qr.getModule(x, y);
        // The size and the modules are set together, so a failure above leaves the empty view.
        m_size = size;
        m_modules = std::move(modules);
    } catch (const std::exception &e) {
        // Too long for any version: the panel shows only its white square.
        debugLog(QStringLiteral("QrCodeView error: ") + QString::fromUtf8(e.what()));
    }
    update();
}

bool QrCodeView::isDark(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_size || y >= m_size) return false;
    return m_modules[y * m_size + x];
}

QRectF QrCodeView::moduleRect(int x, int y) const
{
    const qreal side = kSide - 2.0 * kQuietZone;
    const auto edge = [&](int i) { return kQuietZone + side * i / m_size; };
    return QRectF(QPointF(edge(x), edge(y)), QPointF(edge(x + 1), edge(y + 1)));
}

void QrCodeView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Hard edges: neighbouring squares share their edges exactly, so nothing bleeds between them.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), Qt::white);
    if (m_size == 0) return;
    const QColor dark = QColor::fromRgba(MyThemApp::kOnLight);
    for (int y = 0; y < m_size; ++y) {
        int x = 0;
        while (x < m_size) {
            if (!isDark(x, y)) {
                ++x;
                continue;
            }
            // One rectangle per horizontal run of dark modules.
            int end = x;
            while (end + 1 < m_size && isDark(end + 1, y)) ++end;
            p.fillRect(moduleRect(x, y).united(moduleRect(end, y)), dark);
            x = end + 1;
        }
    }
}
