#pragma once
#include <QString>
#include <QWidget>

class QLabel;
class QrCodeView;

// Beside the pairing code: the service website as a QR code on a white card with a soft shadow,
// with a line asking to scan it and the address printed under it.
class PairingQrPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadow = 10;

    explicit PairingQrPanel(const QString &websiteUrl, QWidget *parent = nullptr);

    // The website address without its scheme, as printed under the QR code.
    static QString hostText(const QString &websiteUrl);

    void retranslate();
    QrCodeView *qrCode() const { return m_qr; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QrCodeView *m_qr = nullptr;
    QLabel *m_scanText = nullptr;
    QLabel *m_hostText = nullptr;
};
