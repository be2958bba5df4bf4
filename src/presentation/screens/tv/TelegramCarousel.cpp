/*
 * Shows one post as a picture in a rounded frame, with its title in a box near the bottom, and
 * cross-fades whenever the shown picture changes. setPost turns the post into a key, which is the
 * post id when there is a photo and "placeholder" otherwise, and acts only when the key changes.
 * The photo comes from the image loader's cache at once or from a detached loadPhoto task later.
 * showPicture keeps the current picture in m_previous and restarts the fade, whose value m_fade
 * weights the two pictures in paintEvent. A left press and release inside the widget run the tap
 * action.
 */
#include "presentation/screens/tv/TelegramCarousel.h"

#include "platform/core/DetachedTask.h"
#include "presentation/screens/tv/TelegramPlaceholder.h"
#include "presentation/theme/ColourMix.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

namespace {
constexpr qreal kRadius = 18;
constexpr int kInset = 10;
} // namespace

TelegramCarousel::TelegramCarousel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_fadeAnimation = new QVariantAnimation(this);
    m_fadeAnimation->setDuration(kFadeMs);
    m_fadeAnimation->setStartValue(0.0);
    m_fadeAnimation->setEndValue(1.0);
    // Each animation step stores the level and repaints; the animation is a child of this widget.
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_fade = v.toReal();
        update();
    });
}

void TelegramCarousel::setPost(std::optional<TelegramPost> post)
{
    const QString photo = post ? post->photo.value_or(QString()) : QString();
    // Posts without a photo all share the "placeholder" key, so switching between them causes no
    // fade; only the post is replaced and its title redrawn.
    const QString key = post && !photo.isEmpty() ? QString::number(post->id) : QStringLiteral("placeholder");
    m_post = std::move(post);
    if (key != m_key) {
        // Until the photo is here the placeholder stands in; the photo fades in when it comes.
        const QPixmap ready = photo.isEmpty() ? QPixmap() : NetworkImageLoader::instance().cached(QUrl(photo));
        showPicture(key, ready);
        if (!photo.isEmpty() && ready.isNull()) {
            DetachedTask::start(loadPhoto(key, photo));
        }
    }
    update();
}

void TelegramCarousel::showPicture(const QString &key, const QPixmap &picture)
{
    // A null outgoing picture is remembered as the placeholder, because drawFitted draws nothing
    // for a null m_previous.
    m_previous = m_picture;
    m_previousPlaceholder = m_picture.isNull();
    m_key = key;
    m_picture = picture;
    m_fadeAnimation->stop();
    // Restarting from 0 makes the new picture fade in from nothing even if a fade was still
    // running; the outgoing picture is taken as it stands.
    m_fade = 0;
    m_fadeAnimation->start();
}

QCoro::Task<> TelegramCarousel::loadPhoto(QString key, QString url)
{
    // The QPointer is checked after the await before any member is read, in case the widget is
    // gone by then.
    QPointer<TelegramCarousel> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), this);
    // Another post may be shown by now; a failed photo leaves the placeholder.
    if (!self || key != m_key || picture.isNull()) co_return;
    // The key is the same, so the null m_picture, drawn as the placeholder, becomes the fading-out
    // picture and the photo fades in over it.
    showPicture(key, picture);
}

void TelegramCarousel::setFocused(bool focused)
{
    if (focused == m_focused) return;
    m_focused = focused;
    // m_focusLook moves its level toward the target over kFocusMs; paintEvent reads that level for
    // the glow and the border.
    m_focusLook.setTarget(focused ? 1.0 : 0.0);
}

void TelegramCarousel::mousePressEvent(QMouseEvent *event)
{
    // Every press is accepted, but only a left press arms the tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TelegramCarousel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap && m_onTap) m_onTap();
}

void TelegramCarousel::drawFitted(QPainter &p, const QRectF &area, const QPixmap &picture, qreal opacity) const
{
    if (picture.isNull() || opacity <= 0) return;
    // Scaled once per picture and size, so a cross-fade only blends two ready pictures.
    const QString key = QStringLiteral("%1:%2x%3").arg(picture.cacheKey()).arg(area.width()).arg(area.height());
    // Example: a 1000×500 picture in a 280×400 area at device ratio 2 is scaled to 560×280 device
    // pixels and drawn 280×140, centred. The whole cache is cleared once it holds more than 8
    // entries.
    QPixmap scaled = m_fitted.value(key);
    if (scaled.isNull()) {
        const qreal dpr = devicePixelRatioF();
        const QSize target = (QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatio) * dpr).toSize();
        scaled = picture.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(dpr);
        if (m_fitted.size() > 8) m_fitted.clear();
        m_fitted.insert(key, scaled);
    }
    const QSizeF fitted = scaled.deviceIndependentSize();
    p.setOpacity(opacity);
    p.drawPixmap(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), scaled);
    p.setOpacity(1);
}

void TelegramCarousel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The 6 px inset leaves room for the widest glow stroke, which is 12 px wide and centred on
    // the frame edge.
    const QRectF frame = QRectF(rect()).adjusted(6, 6, -6, -6);

    // The glow of the lit frame.
    if (m_focusLook.level() > 0) {
        QColor glow = MyThemApp::focusRing();
        // Six strokes run from wide and faint to narrow and strong: i = 6 draws 12 px at alpha
        // 0.07·level/6, and i = 1 draws 2 px at 0.07·level.
        for (int i = 6; i >= 1; --i) {
            glow.setAlphaF(float(0.07 * m_focusLook.level() * (7 - i) / 6.0));
            p.setPen(QPen(glow, i * 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(frame, kRadius, kRadius);
        }
    }
    QPainterPath path;
    path.addRoundedRect(frame, kRadius, kRadius);
    p.fillPath(path, MyThemApp::card());
    p.save();
    // The pictures and the title box are clipped to the rounded frame; restore drops the clip
    // before the border is drawn.
    p.setClipPath(path);
    const QRectF area = frame.adjusted(kInset, kInset, -kInset, -kInset);
    const QPixmap &placeholder = TelegramPlaceholder::picture();
    // The old and new pictures use opacities 1 − m_fade and m_fade, and a null picture is drawn as
    // the placeholder.
    drawFitted(p, area, m_previousPlaceholder ? placeholder : m_previous, 1 - m_fade);
    drawFitted(p, area, m_picture.isNull() ? placeholder : m_picture, m_fade);

    if (m_post) {
        p.setFont(MyThemApp::font(17, QFont::Bold));
        const QFontMetricsF fm(p.font());
        const qreal textWidth = area.width() - 24;
        // At most two lines, the second ending in an ellipsis when the title is longer.
        QString first = m_post->title;
        QString second;
        if (fm.horizontalAdvance(first) > textWidth) {
            const QStringList words = m_post->title.split(u' ');
            QString line;
            int i = 0;
            for (; i < words.size(); ++i) {
                // Greedy fill: words are added while the line fits. The first word is always
                // taken, even when too wide, and elidedText then cuts it. Example: if only three
                // words fit, they form the first line, and the rest are joined again and elided as
                // the second line.
                const QString attempt = line.isEmpty() ? words[i] : line + u' ' + words[i];
                if (fm.horizontalAdvance(attempt) > textWidth && !line.isEmpty()) break;
                line = attempt;
            }
            first = fm.elidedText(line, Qt::ElideRight, textWidth);
            second = fm.elidedText(words.mid(i).join(u' '), Qt::ElideRight, textWidth);
        }
        const int lines = second.isEmpty() ? 1 : 2;
        const qreal boxHeight = lines * fm.height() + 16;
        // The box sits 8 px above the bottom of the inset area and is 16 px taller than its text
        // lines.
        const QRectF box(area.left(), area.bottom() - boxHeight - 8, area.width(), boxHeight);
        QColor shade = MyThemApp::secondary();
        shade.setAlphaF(0.82f);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(box, 10, 10);
        p.setPen(Qt::white);
        const QRectF textBox = box.adjusted(12, 8, -12, -8);
        p.drawText(QRectF(textBox.left(), textBox.top(), textBox.width(), fm.height()), Qt::AlignCenter, first);
        if (lines == 2)
            p.drawText(QRectF(textBox.left(), textBox.top() + fm.height(), textBox.width(), fm.height()),
                       Qt::AlignCenter, second);
    }
    p.restore();

    // As the focus level goes from 0 to 1, the border turns from primary to white and widens from
    // 2 to 3 px.
    const QColor border = mix(MyThemApp::primary(), QColor(Qt::white), m_focusLook.level());
    p.setPen(QPen(border, 2 + m_focusLook.level()));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}
