#include "platform/ui/ToastHost.h"

#include "presentation/theme/MyThemApp.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStyle>
#include <QTextLayout>

namespace {

int g_durationMs = 4000;
QPointer<ToastHost> g_onScreen;

constexpr QRgb kWarningColor = 0xFFD81F26;
constexpr QRgb kSoftColor = 0xFF2D6A4F;
constexpr int kRadius = 20;
constexpr int kBottomGap = 14;
constexpr int kBubblesSize = 50;
constexpr int kBadgeWidth = 42;
constexpr int kBadgeHeight = 45;
constexpr int kBadgeBodyHeight = 37;
constexpr int kKindIconHeight = 18;
constexpr int kCloseSize = 22;
constexpr int kEndPadding = 16;

bool isWide(int windowWidth) { return windowWidth > 768; }

QFont titleFont(bool wide)
{
    QFont f(MyThemApp::tajawalFamily());
    f.setPixelSize(wide ? 22 : 18);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont messageFont(bool wide)
{
    QFont f(MyThemApp::tajawalFamily());
    f.setPixelSize(wide ? 16 : 14);
    f.setWeight(QFont::Normal);
    return f;
}

// The toast colour with its HSL lightness lowered by 0.1, for the decorations.
QColor darker10(const QColor &color)
{
    const QColor hsl = color.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), qMax(0.0f, hsl.lightnessF() - 0.1f), hsl.alphaF());
}

// Lays `text` out in lines of `width` and keeps at most `maxLines`, the last one cut with an
// ellipsis when text remains after it.
QStringList wrapWithEllipsis(const QString &text, const QFont &font, int width, int maxLines,
                             Qt::LayoutDirection direction)
{
    QString flowing = text;
    flowing.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(flowing, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QPair<int, int>> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();

    const auto clean = [](QString s) {
        s.remove(QChar::LineSeparator);
        return s.trimmed();
    };
    QStringList lines;
    const int kept = qMin(maxLines, int(spans.size()));
    for (int i = 0; i < kept; ++i) lines << clean(flowing.mid(spans[i].first, spans[i].second));
    if (kept > 0 && spans.size() > kept) {
        const int start = spans[kept - 1].first;
        QString rest = flowing.mid(start);
        const int breakAt = rest.indexOf(QChar::LineSeparator);
        const bool forced = breakAt >= 0;
        if (forced) rest = rest.left(breakAt);
        rest = rest.trimmed();
        const QFontMetrics fm(font);
        // After a hard line break the rest would fit; the ellipsis still tells that more was cut.
        QString last = fm.elidedText(rest, Qt::ElideRight, width);
        if (last == rest) last = fm.elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
        lines.last() = last;
    }
    return lines;
}

} // namespace

ToastHost::ToastHost(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("ToastHost"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToastHost::dismiss);
    window->installEventFilter(this);
}

ToastHost *ToastHost::find(QWidget *window)
{
    return window ? window->findChild<ToastHost *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ToastHost *ToastHost::forWindow(QWidget *window)
{
    if (ToastHost *host = find(window)) return host;
    return new ToastHost(window);
}

std::optional<ToastInfo> ToastHost::current(QWidget *window)
{
    const ToastHost *host = find(window);
    return host ? host->toast() : std::nullopt;
}

void ToastHost::setDisplayDurationMs(int ms) { g_durationMs = ms; }
int ToastHost::displayDurationMs() { return g_durationMs; }

int ToastHost::cardHeightFor(int windowWidth) { return isWide(windowWidth) ? 130 : 100; }

int ToastHost::sideMarginFor(int windowWidth)
{
    const qreal share = windowWidth <= 768 ? 0.01 : windowWidth <= 992 ? 0.20 : 0.30;
    return qRound(windowWidth * share);
}

void ToastHost::showToast(ToastKind kind, const QString &title, const QString &message, Qt::LayoutDirection direction)
{
    if (g_onScreen && g_onScreen != this) g_onScreen->dismiss();
    m_toast = ToastInfo{kind, title, message};
    m_direction = direction;
    m_pressedOnClose = false;
    g_onScreen = this;
    relayout();
    show();
    raise();
    m_timer.start(g_durationMs);
    update();
}

void ToastHost::dismiss()
{
    m_timer.stop();
    m_toast.reset();
    m_pressedOnClose = false;
    if (g_onScreen == this) g_onScreen = nullptr;
    hide();
}

QRect ToastHost::visual(const QRect &r) const { return QStyle::visualRect(m_direction, rect(), r); }

QColor ToastHost::color() const
{
    const bool soft = m_toast && m_toast->kind == ToastKind::Soft;
    return QColor::fromRgba(soft ? kSoftColor : kWarningColor);
}

void ToastHost::relayout()
{
    QWidget *window = parentWidget();
    setGeometry(window->rect());
    if (!m_toast) return;

    const int width = window->width();
    const bool wide = isWide(width);
    const int margin = sideMarginFor(width);
    const int cardHeight = cardHeightFor(width);

    // Laid out left-to-right, then mirrored as a whole for right-to-left.
    const QRect card(margin, height() - kBottomGap - cardHeight, width - 2 * margin, cardHeight);
    const QRect bubbles(card.left(), card.bottom() + 1 - kBubblesSize, kBubblesSize, kBubblesSize);
    const QRect badge(card.left() + 14, card.top() + 12 - kBadgeHeight, kBadgeWidth, kBadgeHeight);

    const int textLeft = card.left() + (wide ? 72 : 62);
    const int textRight = card.right() - kEndPadding;
    const QFontMetrics titleMetrics(titleFont(wide));
    const int titleTop = card.top() + (wide ? 18 : 12);
    const QRect close(textRight - kCloseSize + 1, titleTop + (titleMetrics.height() - kCloseSize) / 2, kCloseSize,
                      kCloseSize);
    const QRect title(QPoint(textLeft, titleTop), QPoint(close.left() - 8, titleTop + titleMetrics.height() - 1));

    const QFont bodyFont = messageFont(wide);
    const QFontMetrics bodyMetrics(bodyFont);
    m_messageLineHeight = bodyMetrics.lineSpacing();
    const int messageTop = title.bottom() + 1 + (wide ? 6 : 4);
    const int messageBottom = card.bottom() - (wide ? 12 : 8);
    const int fitting = qMax(1, (messageBottom - messageTop + 1) / m_messageLineHeight);
    const int maxLines = qMin(wide ? 6 : 4, fitting);
    const int messageWidth = textRight - textLeft + 1;
    m_lines = wrapWithEllipsis(m_toast->message, bodyFont, messageWidth, maxLines, m_direction);
    const QRect message(textLeft, messageTop, messageWidth, int(m_lines.size()) * m_messageLineHeight);

    m_titleText = titleMetrics.elidedText(m_toast->title, Qt::ElideRight, title.width());
    m_card = visual(card);
    m_bubbles = visual(bubbles);
    m_badge = visual(badge);
    m_close = visual(close);
    m_title = visual(title);
    m_message = visual(message);

    // Only the toast (with its shadow) catches the mouse; the page underneath gets every other click.
    setMask(QRegion(m_card.adjusted(-8, -6, 8, 12)) + QRegion(m_badge));
}

bool ToastHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            relayout();
            update();
        } else if (event->type() == QEvent::ChildAdded && isVisible()) {
            // Pages added later must not cover the toast.
            QTimer::singleShot(0, this, [this] {
                if (isVisible()) raise();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ToastHost::mousePressEvent(QMouseEvent *event)
{
    m_pressedOnClose = m_toast && m_close.contains(event->position().toPoint());
    event->accept();
}

void ToastHost::mouseReleaseEvent(QMouseEvent *event)
{
    const bool onClose = m_pressedOnClose && m_close.contains(event->position().toPoint());
    m_pressedOnClose = false;
    event->accept();
    if (onClose) dismiss();
}

void ToastHost::paintEvent(QPaintEvent *)
{
    if (!m_toast) return;
    const bool wide = isWide(width());
    const QColor base = color();
    const QColor tint = darker10(base);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // A soft shadow under the card stands for its raised look.
    for (int i = 0; i < 6; ++i) {
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(m_card).adjusted(-i, -i + 3, i, i + 4), kRadius + i, kRadius + i);
        p.fillPath(shadow, QColor(0, 0, 0, 14));
    }

    QPainterPath card;
    card.addRoundedRect(QRectF(m_card), kRadius, kRadius);
    p.fillPath(card, base);

    p.save();
    p.setClipPath(card);
    paintBubbles(p, tint);
    p.restore();

    paintBadge(p, tint);

    // Texts are never mirrored as pictures; only their places and alignment follow the direction.
    const Qt::Alignment side = Qt::AlignAbsolute | (m_direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    p.setLayoutDirection(m_direction);
    p.setPen(Qt::white);
    p.setFont(titleFont(wide));
    p.drawText(m_title, int(side | Qt::AlignVCenter) | Qt::TextSingleLine, m_titleText);

    QPen closePen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(closePen);
    const QRectF cross = QRectF(m_close).adjusted(6, 6, -6, -6);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());

    p.setPen(Qt::white);
    p.setFont(messageFont(wide));
    for (int i = 0; i < m_lines.size(); ++i) {
        const QRect line(m_message.left(), m_message.top() + i * m_messageLineHeight, m_message.width(),
                         m_messageLineHeight);
        p.drawText(line, int(side | Qt::AlignVCenter) | Qt::TextSingleLine, m_lines.at(i));
    }
}

void ToastHost::paintBubbles(QPainter &p, const QColor &tint) const
{
    // Drawn in left-to-right terms inside the 50 × 50 corner; mirrored for right-to-left.
    const bool rtl = m_direction == Qt::RightToLeft;
    const QRectF box(m_bubbles);
    const auto at = [&](qreal dx, qreal dy) { return QPointF(rtl ? box.right() + 1 - dx : box.left() + dx, box.top() + dy); };
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(at(6, 48), 21, 21);
    p.drawEllipse(at(34, 22), 7.5, 7.5);
    p.drawEllipse(at(41, 42), 4.5, 4.5);
    p.drawEllipse(at(18, 8), 3.5, 3.5);
}

void ToastHost::paintBadge(QPainter &p, const QColor &tint) const
{
    const bool rtl = m_direction == Qt::RightToLeft;
    const QRectF box(m_badge);
    const auto at = [&](qreal dx, qreal dy) { return QPointF(rtl ? box.right() + 1 - dx : box.left() + dx, box.top() + dy); };

    // A round speech bubble whose tail points down towards the start side.
    QPainterPath body;
    body.addEllipse(QRectF(box.left(), box.top(), kBadgeWidth, kBadgeBodyHeight));
    QPainterPath tail;
    tail.moveTo(at(9, 27));
    tail.quadTo(at(9, 38), at(3, kBadgeHeight));
    tail.quadTo(at(17, 42), at(24, 34));
    tail.closeSubpath();
    p.fillPath(body.united(tail), tint);

    const qreal iconLeft = box.left() + (kBadgeWidth - kKindIconHeight) / 2.0;
    const qreal iconTop = box.top() + (kBadgeBodyHeight - kKindIconHeight) / 2.0;
    paintKindMark(p, QRectF(iconLeft, iconTop, kKindIconHeight, kKindIconHeight));
}

void ToastHost::paintKindMark(QPainter &p, const QRectF &box) const
{
    p.save();
    QPen pen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto at = [&](qreal fx, qreal fy) { return QPointF(box.left() + fx * box.width(), box.top() + fy * box.height()); };
    if (m_toast && m_toast->kind == ToastKind::Soft) {
        const QPointF check[] = {at(0.12, 0.54), at(0.40, 0.80), at(0.88, 0.22)};
        p.drawPolyline(check, 3);
    } else {
        p.drawLine(at(0.18, 0.18), at(0.82, 0.82));
        p.drawLine(at(0.82, 0.18), at(0.18, 0.82));
    }
    p.restore();
}
