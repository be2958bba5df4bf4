/*
 * Shows one video and fetches its thumbnail. The constructor formats the date label once and, when
 * the URL is loadable, starts a detached coroutine that stores the fetched picture and clears the
 * scaled copy. paintEvent then rebuilds that copy only when it is empty, which happens after a new
 * picture or a resize. setFocused only moves the target of `m_lit`, whose level scales both the
 * outer glow and the inner ring. A left press followed by a left release inside the widget counts
 * as a tap and runs the callback.
 */
#include "presentation/screens/youtube/YoutubeVideoTile.h"

#include "platform/core/DetachedTask.h"
#include "presentation/screens/youtube/YoutubeDates.h"
#include "presentation/screens/youtube/YoutubeListScreen.h"
#include "presentation/screens/youtube/YoutubeTextBox.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr char32_t kCirclePlay = 0xf144;
// Pixel sizes of the title and date fonts. pictureRect, shownTitle and paintEvent must all use the
// same values, or the picture and the texts will overlap.
constexpr int kTitleSize = 15;
constexpr int kDateSize = 12;
constexpr int kTextPad = 10;
} // namespace

YoutubeVideoTile::YoutubeVideoTile(const KidYoutubeVideo &video, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_video(video), m_date(YoutubeDates::publishedLabel(video.publishedAt)), m_onTap(std::move(onTap))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // A missing thumbnail URL becomes an empty QUrl and goes through the same isLoadable check.
    // When no load starts, `m_picture` stays null and the YouTube icon is drawn in its place.
    const QUrl url(video.thumbnailUrl.value_or(QString()));
    if (NetworkImageLoader::isLoadable(url)) {
        // The tile is passed as a QPointer because the coroutine can resume after the tile is
        // destroyed. The QPointer is then null, and load checks it before touching any member.
        DetachedTask::start(load(QPointer<YoutubeVideoTile>(this), url));
    }
}

QCoro::Task<> YoutubeVideoTile::load(QPointer<YoutubeVideoTile> self, QUrl url)
{
    const QPixmap picture = co_await NetworkImageLoader::instance().load(url, self.data());
    // The tile was destroyed while the fetch was pending, so nothing may be written.
    if (!self) co_return;
    self->m_picture = picture;
    // Clearing the cached copy makes the next paint scale the new picture. A null result leaves
    // `m_picture` null, so the icon fallback stays.
    self->m_scaled = {};
    self->update();
}

void YoutubeVideoTile::setFocused(bool focused)
{
    // Repeating the same state returns early and does not retarget the animation.
    if (focused == m_focused) return;
    m_focused = focused;
    m_lit.setTarget(focused ? 1.0 : 0.0);
}

void YoutubeVideoTile::finishAnimation()
{
    m_lit.finish();
}

// The box is inset by `kGlowRoom` on every side so the glow outlines drawn outside it stay within
// the widget. For example, a 200×180 widget gives a 184×164 box at (8, 8).
QRectF YoutubeVideoTile::boxRect() const { return QRectF(rect()).adjusted(kGlowRoom, kGlowRoom, -kGlowRoom, -kGlowRoom); }

QRectF YoutubeVideoTile::pictureRect() const
{
    const QRectF box = boxRect();
    // The picture takes whatever the title line, the date line and the two paddings leave. If the
    // fonts were 18 and 15 px high, the texts would need 53 px, so a 164 px box would leave 111 px
    // for the picture. The height never goes below 0.
    const int textHeight = QFontMetrics(MyThemApp::font(kTitleSize, QFont::Bold)).height()
        + QFontMetrics(MyThemApp::font(kDateSize)).height() + 2 * kTextPad;
    return {box.left(), box.top(), box.width(), std::max(0.0, box.height() - textHeight)};
}

QString YoutubeVideoTile::shownTitle() const
{
    // The title is elided to the same width paintEvent gives the text, which is the box width
    // minus both paddings.
    return QFontMetrics(MyThemApp::font(kTitleSize, QFont::Bold))
        .elidedText(m_video.title, Qt::ElideRight, int(boxRect().width()) - 2 * kTextPad);
}

// The cached copy was scaled to the old size, so dropping it makes the next paint rescale.
void YoutubeVideoTile::resizeEvent(QResizeEvent *) { m_scaled = {}; }

void YoutubeVideoTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = boxRect();
    if (m_lit.level() > 0) {
        // The glow: a few widening rounded outlines fading out.
        QColor glow = MyThemApp::focusRing();
        // The outlines go from the widest to the narrowest. Alpha is 0.10 × level × (9 − i) / 8,
        // so at full level the outline at i = 8 gets 0.0125 and the one at i = 1 gets 0.10: faint
        // outside, stronger near the box.
        for (int i = kGlowRoom; i >= 1; --i) {
            glow.setAlphaF(0.10 * m_lit.level() * (kGlowRoom - i + 1) / kGlowRoom);
            p.setPen(QPen(glow, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
        }
    }
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(shape, MyThemApp::card());

    const QRectF picture = pictureRect();
    p.save();
    // Clipping to the rounded shape rounds the top corners of the picture or of the fallback fill.
    p.setClipPath(shape);
    if (!m_picture.isNull()) {
        // The scaled copy is built lazily, at the widget's device pixel ratio, and reused until a
        // resize or a new picture clears it.
        if (m_scaled.isNull()) m_scaled = coverPixmap(m_picture, picture.size().toSize(), devicePixelRatioF());
        p.drawPixmap(picture.topLeft(), m_scaled);
    } else {
        p.fillRect(picture, MyThemApp::panelDark());
        // The fallback icon is 30% of the picture area's shorter side and is centred in it.
        const qreal icon = std::min(picture.height(), picture.width()) * 0.3;
        FaIcon::paint(p, QRectF(picture.center().x() - icon / 2, picture.center().y() - icon / 2, icon, icon),
                      YoutubeListScreen::kYoutubeIcon, FaIcon::Style::Brands, MyThemApp::primary());
    }
    // The clip is restored first, so the play glyph is drawn unclipped. It appears only over a
    // real thumbnail.
    p.restore();
    if (!m_picture.isNull()) {
        const qreal play = std::min(picture.height(), picture.width()) * 0.28;
        FaIcon::paint(p, QRectF(picture.center().x() - play / 2, picture.center().y() - play / 2, play, play),
                      kCirclePlay, FaIcon::Style::Solid, Qt::white);
    }

    // The texts under the picture; the date always reads left to right.
    const QFont titleFont = MyThemApp::font(kTitleSize, QFont::Bold);
    const QFont dateFont = MyThemApp::font(kDateSize);
    const qreal x = box.left() + kTextPad;
    const qreal w = box.width() - 2 * kTextPad;
    qreal y = picture.bottom() + kTextPad;
    // AlignAbsolute with AlignLeft stops Qt from mirroring the alignment. The start side comes
    // from startSideBox instead.
    QTextOption titleOption(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    titleOption.setWrapMode(QTextOption::NoWrap);
    titleOption.setTextDirection(layoutDirection());
    p.setFont(titleFont);
    p.setPen(Qt::white);
    const int titleHeight = QFontMetrics(titleFont).height();
    const QString title = shownTitle();
    // startSideBox narrows the box to the text's width plus 1, capped at the full width. Under
    // right-to-left a 90 px title in a 164 px box is drawn in a 91 px box starting 73 px in.
    p.drawText(startSideBox(QRectF(x, y, w, titleHeight), QFontMetrics(titleFont).horizontalAdvance(title), layoutDirection()),
               title, titleOption);
    y += titleHeight;
    QTextOption dateOption(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    // The date keeps a left-to-right reading order, but its box still sits on the layout's start
    // side.
    dateOption.setTextDirection(Qt::LeftToRight);
    p.setFont(dateFont);
    p.setPen(MyThemApp::dimmedWhite());
    p.drawText(startSideBox(QRectF(x, y, w, QFontMetrics(dateFont).height()), QFontMetrics(dateFont).horizontalAdvance(m_date),
                            layoutDirection()),
               m_date, dateOption);

    if (m_lit.level() > 0) {
        QColor ring = MyThemApp::focusRing();
        ring.setAlphaF(m_lit.level());
        p.setPen(QPen(ring, 3));
        p.setBrush(Qt::NoBrush);
        // The ring is inset by 1.5, half of its 3 px pen, so the stroke lies wholly inside the
        // box. Its opacity follows the focus level directly.
        p.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), kRadius, kRadius);
    }
}

void YoutubeVideoTile::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go to the base class and never arm a tap.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    event->accept();
}

void YoutubeVideoTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs an armed press, a left release and the release point inside the widget.
    // Releasing outside cancels it, and every release disarms.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (!tap) return QWidget::mouseReleaseEvent(event);
    event->accept();
    // The callback may be empty, so it is checked before being called.
    if (m_onTap) m_onTap();
}
