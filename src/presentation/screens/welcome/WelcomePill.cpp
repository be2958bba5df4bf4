/*
 * Draws one header pill and sizes it from its content. Setters store a value and repaint. The text
 * and mark-text setters also call updateGeometry so the layout re-reads sizeHint. The leading mark
 * is chosen at paint time: mark text first, then a loaded picture, then the icon. setPictureUrl
 * uses a cached image at once or starts fetch, whose result is applied only while the pill exists
 * and still wants that address.
 */
#include "presentation/screens/welcome/WelcomePill.h"

#include "platform/core/DetachedTask.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

WelcomePill::WelcomePill(QWidget *parent) : QWidget(parent), m_content(QColor::fromRgba(MyThemApp::kPillText))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The icon starts in the text colour until setIcon gives it its own.
    m_iconColor = m_content;
}

QFont WelcomePill::textFont() const { return MyThemApp::font(kTextPixelSize, QFont::Bold); }

void WelcomePill::setFill(const QColor &fill)
{
    if (fill == m_fill) return;
    m_fill = fill;
    update();
}

void WelcomePill::setText(const QString &text)
{
    if (text == m_text) return;
    m_text = text;
    updateGeometry();
    update();
}

void WelcomePill::setContentColor(const QColor &color)
{
    if (color == m_content) return;
    m_content = color;
    update();
}

void WelcomePill::setIcon(char32_t codePoint, FaIcon::Style style, const QColor &color)
{
    // Unlike the other setters, this has no equality check, so every call repaints.
    m_icon = codePoint;
    m_iconStyle = style;
    m_iconColor = color;
    update();
}

void WelcomePill::setMarkText(const QString &text)
{
    m_markText = text;
    updateGeometry();
    update();
}

void WelcomePill::setPictureUrl(const QUrl &url)
{
    if (url == m_pictureUrl) return;
    m_pictureUrl = url;
    // The old picture is dropped at once, so the icon shows while the new address loads or when it
    // cannot be loaded.
    m_picture = {};
    if (!url.isEmpty()) {
        const QPixmap hit = NetworkImageLoader::instance().cached(url);
        if (!hit.isNull()) m_picture = hit;
        else if (NetworkImageLoader::isLoadable(url)) DetachedTask::start(fetch(this, url));
    }
    update();
}

QCoro::Task<> WelcomePill::fetch(QPointer<WelcomePill> self, QUrl url)
{
    const QPixmap pixmap = co_await NetworkImageLoader::instance().load(url, self.data());
    // The pill may be gone, or showing another picture by now.
    if (!self || self->m_pictureUrl != url) co_return;
    self->m_picture = pixmap;
    self->update();
}

QSize WelcomePill::sizeHint() const
{
    const QFontMetrics fm(textFont());
    // With no mark text and a text advance of 50, the width is 12 + 28 + 8 + 50 + 12 + 12 = 122
    // and the height is 40 + 12 = 52. An empty text also drops the gap.
    const int mark = m_markText.isEmpty() ? kMark : std::max(kMark / 2, fm.horizontalAdvance(m_markText));
    const int text = m_text.isEmpty() ? 0 : kGap + fm.horizontalAdvance(m_text);
    return QSize(kPadding + mark + text + kPadding + 2 * kShadowRoom, kHeight + 2 * kShadowRoom);
}

void WelcomePill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Inset by the shadow room and lifted 2 px, which leaves more space below for the shadow drawn
    // 3 px lower.
    const QRectF pill = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom - 2, -kShadowRoom, -kShadowRoom - 2);
    const qreal radius = pill.height() / 2;
    // Soft shadow: fading outlines a little below the pill.
    p.setPen(Qt::NoPen);
    for (int i = kShadowRoom; i >= 1; --i) {
        // Alpha falls outward: 30 × (1 − 6/7) ≈ 4 for the widest outline and 30 × (1 − 1/7) ≈ 25
        // for the closest.
        p.setBrush(QColor(0, 0, 0, int(30.0 * (1.0 - qreal(i) / (kShadowRoom + 1)))));
        p.drawRoundedRect(pill.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
    p.setBrush(m_fill);
    p.drawRoundedRect(pill, radius, radius);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QFontMetrics fm(textFont());
    const int markWidth = m_markText.isEmpty() ? kMark : std::max(kMark / 2, fm.horizontalAdvance(m_markText));
    // In right-to-left layout the mark sits at the right end and the text goes to its left.
    const qreal markLeft = rtl ? pill.right() - kPadding - markWidth : pill.left() + kPadding;
    const QRectF mark(markLeft, pill.center().y() - kMark / 2.0, markWidth, kMark);
    p.setFont(textFont());
    if (!m_markText.isEmpty()) {
        p.setPen(m_content);
        p.drawText(mark, Qt::AlignCenter, m_markText);
    } else if (!m_picture.isNull()) {
        QPainterPath circle;
        circle.addEllipse(mark);
        p.save();
        p.setClipPath(circle);
        // The picture is scaled in device pixels to cover the mark by expanding, then drawn
        // centred at logical size. The circle clip trims the overflow.
        const QSize fitted = m_picture.size().scaled(mark.size().toSize() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding);
        const QPixmap scaled = m_picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QSizeF shown = QSizeF(fitted) / devicePixelRatioF();
        p.drawPixmap(QRectF(mark.center().x() - shown.width() / 2, mark.center().y() - shown.height() / 2, shown.width(),
                            shown.height()),
                     scaled, QRectF(scaled.rect()));
        p.restore();
    } else if (m_icon) {
        FaIcon::paint(p, mark.adjusted(4, 4, -4, -4), m_icon, m_iconStyle, m_iconColor);
    }
    if (!m_text.isEmpty()) {
        const qreal textWidth = fm.horizontalAdvance(m_text);
        const qreal left = rtl ? mark.left() - kGap - textWidth : mark.right() + kGap;
        p.setPen(m_content);
        QTextOption option(Qt::AlignVCenter | Qt::AlignHCenter);
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(layoutDirection());
        p.drawText(QRectF(left, pill.top(), textWidth + 1, pill.height()), m_text, option);
    }
}
