#pragma once
#include <QByteArray>
#include <QColor>
#include <QVector>
#include <QWidget>

// A QR code drawn as vector squares on a white quiet zone, so it stays sharp at any scale. The
// text's UTF-8 bytes are encoded in byte mode at error correction level L, the version chosen
// automatically (the level is kept at L even when a higher one would fit).
class QrCodeView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 130;
    static constexpr int kQuietZone = 10;

    explicit QrCodeView(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    // Modules per side (0 when the text could not be encoded) and the module at (x, y).
    int moduleCount() const { return m_size; }
    bool isDark(int x, int y) const;
    // The QR version and error correction level in use (1..40; 0 = L).
    int version() const { return m_version; }
    int errorCorrectionLevel() const { return m_ecl; }

    // The square of module (x, y) in widget coordinates; modules share their edges, no gaps.
    QRectF moduleRect(int x, int y) const;

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_size = 0;
    int m_version = 0;
    int m_ecl = 0;
    QVector<bool> m_modules;
};
