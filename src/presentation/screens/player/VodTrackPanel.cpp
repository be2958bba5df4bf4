/*
 * Draws and drives a scrollable list of (track index, label) rows with an animated highlight. The
 * panel keeps a highlighted row, a previous row and an animation progress m_t that runs from 0 to
 * 1. setHighlighted restarts the animation, and paintEvent lights the new row by m_t while fading
 * the previous one by 1 - m_t. The scroll offset stays within 0..maxScroll; ensureVisible moves it
 * after content, highlight or size changes, and the wheel moves it too. A left-button press and
 * release on the same row hands that row's track index to onSelect.
 */
#include "presentation/screens/player/VodTrackPanel.h"

#include "helpers/Translator.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/PlayerIcons.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// Layout in pixels: outer padding, header height, row height, gap between rows, and the corner
// radii of the panel and of the rows.
constexpr qreal kPad = 10;
constexpr qreal kHeaderHeight = 36;
constexpr qreal kRowHeight = 38;
constexpr qreal kRowGap = 4;
constexpr qreal kRadius = 14;
constexpr qreal kRowRadius = 10;
} // namespace

VodTrackPanel::VodTrackPanel(bool subtitles, Tracks tracks, int highlighted, std::function<void(int)> onSelect,
                             QWidget *parent)
    : QWidget(parent), m_subtitles(subtitles), m_tracks(std::move(tracks)), m_highlighted(highlighted),
      m_onSelect(std::move(onSelect))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_anim.setDuration(kAnimationMs);
    // Each animation step stores the progress and repaints; paintEvent blends the two rows by it.
    connect(&m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toReal();
        update();
    });
    // Sized from the content first, because ensureVisible depends on listHeight(), which is
    // derived from height().
    resize(sizeHint());
    ensureVisible(m_highlighted);
}

// Replaces the rows without animating: m_t = 1 and no previous row, so only the new highlighted
// row is lit, and the scroll restarts at the top.
void VodTrackPanel::setContent(bool subtitles, Tracks tracks, int highlighted)
{
    m_subtitles = subtitles;
    m_tracks = std::move(tracks);
    m_anim.stop();
    m_t = 1;
    m_previous = -1;
    m_highlighted = highlighted;
    m_scroll = 0;
    // The size is recomputed before ensureVisible, since the visible list area follows the new
    // height.
    resize(sizeHint());
    updateGeometry();
    ensureVisible(m_highlighted);
    update();
}

void VodTrackPanel::setHighlighted(int position)
{
    if (position == m_highlighted) return;
    // The old row becomes the fading one; a second move before the 100 ms end overwrites it, so
    // the first fade is dropped.
    m_previous = m_highlighted;
    m_highlighted = position;
    m_anim.stop();
    m_anim.setStartValue(0.0);
    m_anim.setEndValue(1.0);
    m_t = 0;
    m_anim.start();
    ensureVisible(position);
    update();
}

void VodTrackPanel::finishAnimation()
{
    // Jumps to the end state: the highlighted row fully lit, the previous one fully dimmed.
    m_anim.stop();
    m_t = 1;
    update();
}

QString VodTrackPanel::rowText(int position) const
{
    // Out-of-range positions give an empty string.
    if (position < 0 || position >= m_tracks.size()) return {};
    const QString &label = m_tracks.at(position).second;
    if (!label.isEmpty()) return label;
    // An unlabelled row reads the translated "track" word and its position plus one, e.g. position
    // 2 shows 3.
    return i18n::tr(QStringLiteral("track")) + QLatin1Char(' ') + QString::number(position + 1);
}

qreal VodTrackPanel::contentHeight() const
{
    // n rows take n × 38 plus (n - 1) × 4, e.g. 5 rows take 190 + 16 = 206; no rows take 0.
    const qreal rows = m_tracks.isEmpty() ? 0 : m_tracks.size() * kRowHeight + (m_tracks.size() - 1) * kRowGap;
    return rows;
}

// The height minus both paddings, the header and one gap, e.g. 260 gives 260 - 20 - 36 - 4 = 200;
// never negative.
qreal VodTrackPanel::listHeight() const { return std::max<qreal>(0, height() - kPad * 2 - kHeaderHeight - kRowGap); }

// For example, 10 rows take 416, so with a 200 px list the scroll goes up to 216.
qreal VodTrackPanel::maxScroll() const { return std::max<qreal>(0, contentHeight() - listHeight()); }

QSize VodTrackPanel::sizeHint() const
{
    // For example, 3 rows give 20 + 36 + 4 + 122 = 182 px; longer lists are capped at 260 and
    // scroll.
    const qreal h = kPad * 2 + kHeaderHeight + kRowGap + contentHeight();
    return QSize(kWidth, int(std::min<qreal>(kMaxHeight, std::ceil(h))));
}

void VodTrackPanel::resizeEvent(QResizeEvent *)
{
    // A taller panel lowers maxScroll, so the offset is clamped again before the highlight is
    // brought back into view.
    m_scroll = std::clamp<qreal>(m_scroll, 0, maxScroll());
    ensureVisible(m_highlighted);
}

QRectF VodTrackPanel::rowRect(int position) const
{
    // Row 0 starts at 10 + 36 + 4 = 50 when unscrolled; each further row adds 42, less the scroll.
    const qreal top = kPad + kHeaderHeight + kRowGap + position * (kRowHeight + kRowGap) - m_scroll;
    return QRectF(kPad, top, width() - 2 * kPad, kRowHeight);
}

void VodTrackPanel::ensureVisible(int position)
{
    if (position < 0 || position >= m_tracks.size()) return;
    // Content coordinates without the list top. The scroll moves just enough: a row above is
    // aligned to the top, and a row below is aligned to the bottom. E.g. row 5 in a 200 px list
    // ends at 248, giving a scroll of 48.
    const qreal rowTop = position * (kRowHeight + kRowGap);
    const qreal rowBottom = rowTop + kRowHeight;
    if (rowTop < m_scroll) m_scroll = rowTop;
    else if (rowBottom > m_scroll + listHeight()) m_scroll = rowBottom - listHeight();
    m_scroll = std::clamp<qreal>(m_scroll, 0, maxScroll());
}

int VodTrackPanel::rowAt(const QPointF &point) const
{
    const qreal listTop = kPad + kHeaderHeight + kRowGap;
    // Points above or below the list band miss, even where a partly clipped row's rectangle
    // reaches, matching what is painted.
    if (point.y() < listTop || point.y() > listTop + listHeight()) return -1;
    for (int i = 0; i < m_tracks.size(); ++i)
        if (rowRect(i).contains(point)) return i;
    return -1;
}

void VodTrackPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset puts the 1 px border on pixel centres so it stays sharp.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(MyThemApp::kFaintEdge), 1));
    p.setBrush(QColor::fromRgba(MyThemApp::kTrackPanel));
    p.drawRoundedRect(panel, kRadius, kRadius);

    // Header: icon and title in the reading direction.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF header(kPad + 4, kPad, width() - 2 * kPad - 8, kHeaderHeight);
    const qreal iconSize = 16;
    // The icon sits at the leading edge: the right one in right-to-left layouts.
    const QRectF iconRect(rtl ? header.right() - iconSize : header.left(), header.center().y() - iconSize / 2, iconSize,
                          iconSize);
    FaIcon::paint(p, iconRect, m_subtitles ? PlayerIcons::kSubtitles : PlayerIcons::kAudio,
                  m_subtitles ? FaIcon::Style::Regular : FaIcon::Style::Solid, Qt::white);
    p.setFont(MyThemApp::font(14, QFont::Bold));
    p.setPen(Qt::white);
    // The title takes the rest of the header after the icon and an 8 px gap, and is elided if
    // longer.
    const QRectF titleRect = rtl ? header.adjusted(0, 0, -(iconSize + 8), 0) : header.adjusted(iconSize + 8, 0, 0, 0);
    const QString title =
        i18n::tr(m_subtitles ? QStringLiteral("subtitles_header") : QStringLiteral("audio_tracks_header"));
    p.drawText(titleRect, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
               QFontMetricsF(p.font()).elidedText(title, Qt::ElideRight, titleRect.width()));

    // Rows, clipped to the list area.
    const QRectF list(0, kPad + kHeaderHeight + kRowGap, width(), listHeight());
    // Clipping keeps scrolled rows from painting over the header or the bottom padding.
    p.setClipRect(list);
    const QColor focus = MyThemApp::focusRing();
    const QFont rowFont = MyThemApp::font(13, QFont::Medium);
    const QFontMetricsF rowMetrics(rowFont);
    for (int i = 0; i < m_tracks.size(); ++i) {
        const QRectF r = rowRect(i);
        // Rows wholly outside the list area are skipped.
        if (!r.intersects(list)) continue;
        // The new row is lit by m_t and the previous one by 1 - m_t, e.g. both at 0.5 halfway
        // through; unlit rows get the plain row colour and no ring.
        qreal lit = 0;
        if (i == m_highlighted) lit = m_t;
        else if (i == m_previous) lit = 1 - m_t;
        QColor bg = focus;
        // The fill takes half the ring's alpha.
        bg.setAlphaF(float(0.5 * lit));
        QColor ring = focus;
        ring.setAlphaF(float(lit));
        p.setBrush(lit > 0 ? bg : QColor::fromRgba(MyThemApp::kTrackRow));
        p.setPen(lit > 0 ? QPen(ring, 1.5) : Qt::NoPen);
        p.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), kRowRadius, kRowRadius);
        p.setFont(rowFont);
        // Text opacity rises from 0.6 on dim rows to 1.0 on a fully lit row.
        p.setPen(QColor::fromRgbF(1, 1, 1, float(0.6 + 0.4 * lit)));
        const QRectF textRect = r.adjusted(12, 0, -12, 0);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
                   rowMetrics.elidedText(rowText(i), Qt::ElideRight, textRect.width()));
    }
}

void VodTrackPanel::mousePressEvent(QMouseEvent *event)
{
    // Accepted so the press is not passed on to the widgets behind the panel.
    event->accept();
    // Only a left-button press arms a row; any other button clears it.
    m_pressedRow = event->button() == Qt::LeftButton ? rowAt(event->position()) : -1;
}

void VodTrackPanel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const int row = rowAt(event->position());
    // A tap needs the release on the same row as the press, with the left button; a release
    // outside the list gives -1 and no tap.
    const bool tap = row >= 0 && row == m_pressedRow && event->button() == Qt::LeftButton;
    m_pressedRow = -1;
    // The callback receives the track's own index (the pair's first), not the row position.
    if (tap && m_onSelect) m_onSelect(m_tracks.at(row).first);
}

void VodTrackPanel::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // A standard wheel notch of 120 scrolls 40 px; turning upwards gives a positive delta and
    // lowers the offset.
    m_scroll = std::clamp<qreal>(m_scroll - event->angleDelta().y() / 3.0, 0, maxScroll());
    update();
}
