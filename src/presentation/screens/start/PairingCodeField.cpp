/*
 * Shows the pairing code as six drawn boxes over a hidden line edit that takes the keyboard. User
 * edits go through sanitize into m_code, and the widget emits edited with the result. paintEvent
 * draws every box from m_code, m_errorLook and m_cursorShown, shifted sideways by the shake
 * offset. The ShakeFeedback's moved signal repaints on each shake step. showRefusal sets the red
 * look, and only the next user edit clears it.
 */
#include "presentation/screens/start/PairingCodeField.h"

#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ShakeFeedback.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Takes the typing, pasting and input method, but draws nothing; the boxes beneath show its content.
class HiddenCodeInput final : public QLineEdit {
public:
    // The caret, frame and background all stay hidden, so only the boxes painted by
    // PairingCodeField show, while focus and the input method still reach a real line edit.
    explicit HiddenCodeInput(QWidget *parent) : QLineEdit(parent)
    {
        setFrame(false);
        setFocusPolicy(Qt::StrongFocus);
        setContextMenuPolicy(Qt::NoContextMenu);
        setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        setAttribute(Qt::WA_TranslucentBackground);
        setLayoutDirection(Qt::LeftToRight);
    }

protected:
    // Left empty on purpose: painting the line edit would draw its text and caret over the boxes.
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

PairingCodeField::PairingCodeField(QWidget *parent) : QWidget(parent), m_shake(new ShakeFeedback(this))
{
    // The kRoom margin on both sides gives the boxes room to shake without being clipped: 444 + 2
    // * kRoom wide.
    setFixedSize(kBoxesWidth + 2 * ShakeFeedback::kRoom, kBoxHeight);
    setLayoutDirection(Qt::LeftToRight);
    connect(m_shake, &ShakeFeedback::moved, this, [this] { update(); });
    m_input = new HiddenCodeInput(this);
    // Over the boxes at rest.
    m_input->setGeometry(ShakeFeedback::kRoom, 0, kBoxesWidth, kBoxHeight);
    // textEdited fires only for user edits, not for setText, so the setText calls in onTextEdited
    // and clear do not come back here.
    connect(m_input, &QLineEdit::textEdited, this, &PairingCodeField::onTextEdited);
}

QString PairingCodeField::sanitize(const QString &text)
{
    // Upper-casing comes first, so lower-case letters survive the filter. For example, "ab-12 cd9"
    // becomes "AB-12 CD9", then "AB12CD9", then "AB12CD".
    static const QRegularExpression notAllowed(QStringLiteral("[^A-Z0-9]"));
    QString code = text.toUpper();
    code.remove(notAllowed);
    return code.left(kLength);
}

qreal PairingCodeField::shakeOffset() const { return m_shake->offset(); }

void PairingCodeField::setCursorShown(bool shown)
{
    m_cursorShown = shown;
    update();
}

void PairingCodeField::showRefusal()
{
    // The error look is set after starting the shake and holds until onTextEdited resets it.
    m_shake->play();
    m_errorLook = true;
    update();
}

void PairingCodeField::clear()
{
    // A fresh start draws the boxes at rest, even where a busy machine has not yet drawn the
    // shake's last step.
    m_shake->stop();
    m_input->setText(QString());
    m_code.clear();
    update();
}

void PairingCodeField::onTextEdited(const QString &text)
{
    const QString code = sanitize(text);
    // The line edit holds exactly what the boxes show.
    if (code != text) m_input->setText(code);
    m_code = code;
    m_errorLook = false;
    update();
    Q_EMIT edited(m_code);
}

void PairingCodeField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal dx = shakeOffset();
    p.setFont(MyThemApp::font(30, QFont::Bold));
    for (int i = 0; i < kLength; ++i) {
        // Each slot is 74 wide (64 + 2 * 5) with the box centred in it. Box 0 starts at kRoom + dx
        // + 5 and box 1 at kRoom + dx + 79.
        const QRectF box(ShakeFeedback::kRoom + dx + i * (kBoxWidth + 2 * kBoxMargin) + kBoxMargin, 0, kBoxWidth,
                         kBoxHeight);
        const bool filled = m_code.size() > i;
        QColor fill = m_errorLook ? QColor::fromRgba(MyThemApp::kAlertFill) : QColor(Qt::white);
        fill.setAlphaF(m_errorLook ? 0.12 : 0.08);
        QColor border;
        qreal width = 1.5;
        // Priority runs red over filled over cursor over resting. The cursor ring goes on the
        // first empty box, so it disappears once all six are filled.
        if (m_errorLook) {
            border = QColor::fromRgba(MyThemApp::kDanger);
            width = 2.5;
        } else if (filled) {
            border = QColor::fromRgba(MyThemApp::kFocusRing);
            width = 2.5;
        } else if (m_cursorShown && i == m_code.size()) {
            border = QColor::fromRgba(MyThemApp::kFocusRing);
        } else {
            border = QColor::fromRgba(MyThemApp::kRestingEdge);
        }
        // The border lies inside the box, as wide as it is.
        const QRectF inner = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, 14, 14);
        p.setPen(QPen(border, width));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(inner, 14 - width / 2, 14 - width / 2);
        if (filled) {
            p.setPen(Qt::white);
            p.drawText(box, Qt::AlignCenter, m_code.mid(i, 1));
        }
    }
}
