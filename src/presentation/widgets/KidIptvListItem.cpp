/*
 * Draws a list row from cached layers whose strength follows RowLooks: its selected and focused
 * looks are read as numbers and used as opacities for the glow, red fill, ring and white badge.
 * lookLayer renders each layer once per name, size, colour and device pixel ratio into
 * QPixmapCache, and drawLayer blends it in. Geometry comes from rowRect; the badge and label swap
 * sides in right-to-left layouts, and an optional leading view is placed over the badge. A left
 * press and release on the widget run the tap callback and then emit tapped.
 */
#include "presentation/widgets/KidIptvListItem.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/RowLooks.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <algorithm>
#include <functional>

namespace {
constexpr qreal kRadius = 14;
constexpr int kPadding = 10;
constexpr int kGap = 12;

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c;
}

// One of the row's looks, drawn once for a size and colour and kept in the shared pixmap cache:
// antialiased rounded paths (four of them for the glow) cost milliseconds a row, and a held arrow
// repaints a screenful of rows at every scroll step.
QPixmap lookLayer(QLatin1String what, QSize size, QColor colour, qreal dpr, const std::function<void(QPainter &)> &draw)
{
    // The key holds every input that changes the picture; the colour is part of it because the
    // same body shape is cached in grey and in red.
    const QString key = QStringLiteral("KidIptvListItem/%1/%2x%3/%4@%5")
                            .arg(what)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(colour.rgba(), 0, 16)
                            .arg(dpr);
    QPixmap layer;
    // QPixmapCache may drop entries; the layer is then simply drawn again.
    if (QPixmapCache::find(key, &layer)) return layer;
    // Sized in device pixels and tagged with the ratio, so it draws 1:1 at the widget's logical
    // size.
    layer = QPixmap(size * dpr);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    QPixmapCache::insert(key, layer);
    return layer;
}

void drawLayer(QPainter &p, QPointF at, const QPixmap &layer, qreal opacity)
{
    if (opacity <= 0) return;
    // Opacities above 1 are clamped, and the painter goes back to full opacity for the next step.
    p.setOpacity(std::min<qreal>(1, opacity));
    p.drawPixmap(at, layer);
    p.setOpacity(1);
}
} // namespace

// Starts neither selected nor focused, with no icon, label or action.
KidIptvListItem::KidIptvListItem(QWidget *parent) : QWidget(parent), m_looks(new RowLooks(this, false, false))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

KidIptvListItem::KidIptvListItem(char32_t icon, const QString &label, bool selected, bool focused,
                                 std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_label(label), m_looks(new RowLooks(this, selected, focused)),
      m_onTap(std::move(onTap))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KidIptvListItem::setIcon(char32_t codePoint, FaIcon::Style style)
{
    m_icon = codePoint;
    m_iconStyle = style;
    update();
}

void KidIptvListItem::setLabel(const QString &label)
{
    m_label = label;
    update();
}

void KidIptvListItem::setSelected(bool selected) { m_looks->setSelected(selected); }
void KidIptvListItem::setFocused(bool focused) { m_looks->setFocused(focused); }
bool KidIptvListItem::isSelected() const { return m_looks->selected(); }
bool KidIptvListItem::isFocused() const { return m_looks->focused(); }

void KidIptvListItem::setLeading(QWidget *leading)
{
    if (m_leading == leading) return;
    // deleteLater defers the old view's deletion to the event loop.
    if (m_leading) m_leading->deleteLater();
    m_leading = leading;
    if (leading) {
        // setParent leaves the view hidden, hence the show below; mouse transparency lets taps on
        // the badge reach the row.
        leading->setParent(this);
        leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeLeading();
        leading->show();
    }
    update();
}

// The row's 56 px plus 4 px above and below give 64 px of height; 240 px is the preferred width.
QSize KidIptvListItem::sizeHint() const { return QSize(240, kHeight + 2 * kMarginY); }
// The narrowest box that still holds the badge and its padding: 36 + 20 + 12 = 68 px.
QSize KidIptvListItem::minimumSizeHint() const { return QSize(kBadge + 2 * kPadding + 2 * kMarginX, kHeight + 2 * kMarginY); }

QRect KidIptvListItem::rowRect() const
{
    return QRect(kMarginX, kMarginY, std::max(0, width() - 2 * kMarginX), kHeight);
}

QRect KidIptvListItem::badgeRect() const
{
    const QRect row = rowRect();
    // Vertically centred: 4 + (56 - 36) / 2 = 14.
    const int top = row.top() + (kHeight - kBadge) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // For a 240 px widget the row spans x 6 to 233. Left-to-right the badge starts at 16;
    // right-to-left it starts at 234 - 10 - 36 = 188, 10 px from the row's end.
    const int left = rtl ? row.right() + 1 - kPadding - kBadge : row.left() + kPadding;
    return QRect(left, top, kBadge, kBadge);
}

QRect KidIptvListItem::labelRect() const
{
    const QRect row = rowRect();
    const int start = kPadding + kBadge + kGap;
    // The label gets what is left after the padding, badge and gap (58 px) and the far padding:
    // 160 px in a 240 px widget, and never less than 0.
    const int w = std::max(0, row.width() - start - kPadding);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int left = rtl ? row.left() + kPadding : row.left() + start;
    return QRect(left, row.top(), w, kHeight);
}

QFont KidIptvListItem::labelFont() const
{
    // Bold while selected, so the elided text can change with selection.
    return MyThemApp::font(16, m_looks->selected() ? QFont::Bold : QFont::Medium);
}

QString KidIptvListItem::shownLabel() const
{
    return QFontMetrics(labelFont()).elidedText(m_label, Qt::ElideRight, labelRect().width());
}

void KidIptvListItem::placeLeading()
{
    if (!m_leading) return;
    // The view sits 3 px inside the badge and is masked to a circle: a 30 px round view in the 36
    // px badge.
    const QRect badge = badgeRect().adjusted(3, 3, -3, -3);
    m_leading->setGeometry(badge);
    m_leading->setMask(QRegion(QRect(QPoint(0, 0), badge.size()), QRegion::Ellipse));
}

// The badge position depends on width and direction, so both events re-place the leading view.
void KidIptvListItem::resizeEvent(QResizeEvent *) { placeLeading(); }

void KidIptvListItem::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange) placeLeading();
    QWidget::changeEvent(event);
}

void KidIptvListItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons are ignored, so they pass on to the parent.
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void KidIptvListItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A tap needs both the press and the release on this widget; a press dragged off before
    // release does nothing.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    // Cleared before the callback, which may rebuild or delete this row.
    m_pressed = false;
    event->accept();
    if (!tap) return;
    QPointer<KidIptvListItem> self(this);
    if (m_onTap) m_onTap();
    // The QPointer lets the signal be emitted only if the callback left the row alive.
    if (self) Q_EMIT tapped();
}

void KidIptvListItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(rowRect());
    const qreal s = m_looks->selectedLook();
    const qreal f = m_looks->focusedLook();
    const QColor red = MyThemApp::primary();
    const QColor ring = MyThemApp::focusRing();

    const qreal dpr = devicePixelRatioF();
    const QSize whole = size();
    // In widget coordinates, so that they are drawn at the widget's origin.
    auto roundedRow = [row](qreal inset, qreal radius) {
        QPainterPath path;
        path.addRoundedRect(row.adjusted(inset, inset, -inset, -inset), radius, radius);
        return path;
    };

    // Glow first, in the margin around the row, fading outwards: at full strength in the
    // picture, faded by the look.
    if (f > 0) {
        const QColor glow = withAlpha(ring, 0.10);
        drawLayer(p, QPointF(0, 0), lookLayer(QLatin1String("glow"), whole, glow, dpr, [&](QPainter &l) {
            // Four rounded rects, from 4 px to 1 px outside the row, each at 10% alpha, stack up:
            // one layer at the outer edge and four next to the row, so the glow fades outward.
            // Their insides are covered by the body drawn next.
            for (int i = 4; i >= 1; --i) l.fillPath(roundedRow(-i, kRadius + i), glow);
        }), f);
    }

    // The plain fill, the red one over it as the row becomes the selected one.
    const QColor plain = QColor::fromRgba(MyThemApp::kListRow);
    auto body = [&](const QColor &colour) {
        return lookLayer(QLatin1String("body"), whole, colour, dpr,
                         [&](QPainter &l) { l.fillPath(roundedRow(0, kRadius), colour); });
    };
    // The grey body is skipped once the row is fully selected, and the red one is laid over it at
    // strength s.
    if (s < 1) drawLayer(p, QPointF(0, 0), body(plain), 1);
    if (s > 0) drawLayer(p, QPointF(0, 0), body(red), s);
    if (f > 0) {
        drawLayer(p, QPointF(0, 0), lookLayer(QLatin1String("edge"), whole, ring, dpr, [&](QPainter &l) {
            // A 2 px pen on a path inset by 1 px keeps the ring inside the row's edge.
            l.strokePath(roundedRow(1, kRadius - 1), QPen(ring, 2));
        }), f);
    }

    const QRectF badge(badgeRect());
    auto disc = [&](const QColor &colour) {
        // The layer is badge-sized and drawn at the badge's corner, so the ellipse sits at the
        // layer's own origin.
        return lookLayer(QLatin1String("badge"), badgeRect().size(), colour, dpr, [&](QPainter &l) {
            l.setPen(Qt::NoPen);
            l.setBrush(colour);
            l.drawEllipse(QRectF(QPointF(0, 0), badge.size()));
        });
    };
    // An unselected badge is a light red tint; the white disc fades in over it with s.
    if (s < 1) drawLayer(p, badge.topLeft(), disc(withAlpha(red, 0.16)), 1);
    if (s > 0) drawLayer(p, badge.topLeft(), disc(Qt::white), s);
    if (!m_leading && m_icon) {
        // Inset by 9 px: an 18 px glyph in the 36 px badge.
        const QRectF glyph = badge.adjusted(9, 9, -9, -9);
        FaIcon::paint(p, glyph, m_icon, m_iconStyle, red);
    }

    // The pen comes from mix between white at 0.72 alpha and opaque white, with the selected look
    // s as the weight.
    p.setPen(mix(withAlpha(Qt::white, 0.72), Qt::white, s));
    p.setFont(labelFont());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute stops Qt from mirroring the side a second time; the side is chosen here to
    // match labelRect.
    p.drawText(labelRect(), Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
               shownLabel());
}
