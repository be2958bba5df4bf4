/*
 * Builds the card beside the pairing code: a QR code of the website address, a translated scan
 * hint and the bare host name, stacked in a vertical layout. paintEvent draws the white rounded
 * card and its shadow behind those children. The scan hint stays empty until retranslate is
 * called.
 */
#include "presentation/screens/start/PairingQrPanel.h"

#include "helpers/Translator.h"
#include "presentation/screens/start/QrCodeView.h"
#include "presentation/theme/MyThemApp.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Builds a centred, word-wrapped, transparent label in the given font and text colour, used for
// both text lines under the QR code.
QLabel *panelLabel(const QFont &font, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Texts here may come from the backend: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(pal);
    return label;
}

} // namespace

PairingQrPanel::PairingQrPanel(const QString &websiteUrl, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    // The padding clears the kShadow band drawn around the card, plus 16 of inner space.
    const int pad = kShadow + 16;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);

    m_qr = new QrCodeView(this);
    m_qr->setText(websiteUrl);

    m_scanText = panelLabel(MyThemApp::font(11, QFont::Normal), MyThemApp::kOnLight, this);
    // A fixed width makes the hint wrap under the QR code instead of widening the panel.
    m_scanText->setFixedWidth(160);

    m_hostText = panelLabel(MyThemApp::font(13, QFont::Bold), MyThemApp::kSecondary, this);
    m_hostText->setText(hostText(websiteUrl));

    column->addWidget(m_qr, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(m_scanText, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(m_hostText, 0, Qt::AlignHCenter);
}

QString PairingQrPanel::hostText(const QString &websiteUrl)
{
    QString host = websiteUrl;
    const qsizetype scheme = host.indexOf(QStringLiteral("://"));
    if (scheme >= 0) host = host.mid(scheme + 3);
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host;
}

// The only place the scan hint gets its text, so the owner must call it once after construction
// and again on each language change.
void PairingQrPanel::retranslate() { m_scanText->setText(i18n::tr(QStringLiteral("scan_to_register"))); }

void PairingQrPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card sits kShadow inside the widget, leaving that band for the shadow.
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // The shadow: rings fading outwards, a little lower than the card.
    for (int i = kShadow; i > 0; --i) {
        QPainterPath ring;
        ring.addRoundedRect(card.adjusted(-i, -i + 3, i, i + 3), 24 + i, 24 + i);
        p.fillPath(ring, QColor::fromRgba(MyThemApp::kPairingCardShadow));
    }
    QPainterPath path;
    path.addRoundedRect(card, 24, 24);
    p.fillPath(path, QColor::fromRgba(MyThemApp::kPairingCard));
}
