/*
 * Paints a channel's picture circle and texts directly, with no child widgets. The circle always
 * sits at the right edge (circleRect), and the text box takes the width to its left (textRect);
 * paintEvent draws into both. The constructor starts a detached coroutine that loads the picture.
 * Until it arrives, or when the URL is not loadable, the circle shows the YouTube brand icon
 * instead.
 */
#include "presentation/screens/youtube/YoutubeChannelRow.h"

#include "platform/core/DetachedTask.h"
#include "presentation/screens/youtube/YoutubeListScreen.h"
#include "presentation/screens/youtube/YoutubeTextBox.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kTitleSize = 20;
constexpr int kLanguageSize = 14;
// Width of the coloured ring, and the inset of the picture inside the white disc.
constexpr int kBorder = 3;
} // namespace

YoutubeChannelRow::YoutubeChannelRow(const KidYoutubeChannel &channel, QWidget *parent)
    : QWidget(parent), m_title(channel.title), m_language(channel.language.value_or(QString()))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QUrl url(channel.profileImageUrl.value_or(QString()));
    if (NetworkImageLoader::isLoadable(url)) {
        // A QPointer, not this, goes to the coroutine, so it can detect that the row was destroyed
        // while the load was pending.
        DetachedTask::start(load(QPointer<YoutubeChannelRow>(this), url));
    }
}

QCoro::Task<> YoutubeChannelRow::load(QPointer<YoutubeChannelRow> self, QUrl url)
{
    const QPixmap picture = co_await NetworkImageLoader::instance().load(url, self.data());
    // Drops the picture if the row no longer exists.
    if (!self) co_return;
    self->m_picture = picture;
    self->update();
}

// The height is the circle plus 4 px above and below, matching the top offset in circleRect: 72 +
// 8 = 80, and 288 wide.
QSize YoutubeChannelRow::sizeHint() const { return {kCircle * 4, kCircle + 8}; }

// 4 px in from the right and the top. At a width of 400, the circle spans x 324 to 396.
QRect YoutubeChannelRow::circleRect() const { return {width() - kCircle - 4, 4, kCircle, kCircle}; }

QRect YoutubeChannelRow::textRect() const
{
    const QRect circle = circleRect();
    // Ends kGap before the circle, clamped at zero so a very narrow row gives an empty box and
    // never a negative width. At a width of 400, the box is 0 to 310.
    return {0, 0, std::max(0, circle.left() - kGap), height()};
}

void YoutubeChannelRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle = circleRect();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
    // The picture disc is inset by the ring width, so 66 px across for the 72 px circle.
    const QRectF inner = circle.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    if (!m_picture.isNull()) {
        p.save();
        QPainterPath clip;
        clip.addEllipse(inner);
        p.setClipPath(clip);
        // Scaled again on every paint at the inner disc's size and pixel ratio, then clipped to
        // the disc.
        p.drawPixmap(inner.topLeft(), coverPixmap(m_picture, inner.size().toSize(), devicePixelRatioF()));
        p.restore();
    } else {
        // The fallback icon is 40% of the circle (28.8 px), centred in it.
        const qreal icon = kCircle * 0.4;
        FaIcon::paint(p, QRectF(circle.center().x() - icon / 2, circle.center().y() - icon / 2, icon, icon),
                      YoutubeListScreen::kYoutubeIcon, FaIcon::Style::Brands, MyThemApp::primary());
    }
    p.setPen(QPen(MyThemApp::primary(), kBorder));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so insetting by half the pen width keeps the whole 3 px ring
    // inside the circle rect.
    p.drawEllipse(circle.adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0));

    // The texts follow the interface language's start side inside their box.
    const QRect box = textRect();
    const QFont titleFont = MyThemApp::font(kTitleSize, QFont::Bold);
    const QFont languageFont = MyThemApp::font(kLanguageSize);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int languageHeight = m_language.isEmpty() ? 0 : QFontMetrics(languageFont).height();
    // Both lines are centred as one block. Without a language, only the title height counts.
    int y = box.top() + (box.height() - titleHeight - languageHeight) / 2;
    // The alignment is absolute left, so the side the text sits on is set only by the rectangle
    // startSideBox returns for the measured width.
    QTextOption option(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    p.setFont(titleFont);
    p.setPen(MyThemApp::secondary());
    // Elided to the box width first, so the measured advance passed to startSideBox never exceeds
    // the box.
    const QString title = QFontMetrics(titleFont).elidedText(m_title, Qt::ElideRight, box.width());
    p.drawText(startSideBox(QRectF(box.left(), y, box.width(), titleHeight),
                            QFontMetrics(titleFont).horizontalAdvance(title), layoutDirection()),
               title, option);
    y += titleHeight;
    if (!m_language.isEmpty()) {
        p.setFont(languageFont);
        p.setPen(MyThemApp::secondary());
        const QString language = QFontMetrics(languageFont).elidedText(m_language, Qt::ElideRight, box.width());
        p.drawText(startSideBox(QRectF(box.left(), y, box.width(), languageHeight),
                                QFontMetrics(languageFont).horizontalAdvance(language), layoutDirection()),
                   language, option);
    }
}
