/*
 * Shows a list of picture addresses in turn. The timer calls advance each interval; advance moves
 * to the next index, starts loading that picture and runs the fade animation, whose value becomes
 * m_fade. Loaded pictures are kept in m_pictures, either at once from the loader's cache or later
 * from a detached fetch. paintEvent blends the previous and current pictures, each scaled to cover
 * the widget through covering's per-size cache, and lays a gradient over them. setImages resets
 * all of this and restarts the timer when the list is not empty.
 */
#include "presentation/widgets/CardMovieImagesBackground.h"
#include "presentation/theme/MyThemApp.h"

#include "platform/core/DetachedTask.h"
#include "platform/ui/Units.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace {
QCoro::Task<> fetch(QPointer<CardMovieImagesBackground> self, QString address,
                    std::function<void(const QString &, const QPixmap &)> done)
{
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(address), self.data());
    // done runs only while the widget still exists, so the callback's captured this is never used
    // after deletion.
    if (self) done(address, picture);
}

QEasingCurve easeIn()
{
    // The usual ease-in: cubic Bézier (0.42, 0) (1, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Only one control point is eased; the second equals the end point (1, 1).
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    return curve;
}
} // namespace

CardMovieImagesBackground::CardMovieImagesBackground(const QStringList &images, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CardMovieImagesBackground::advance);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kFadeMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_fade = v.toReal();
        update();
    });
    // sizeHint follows the window size, so the layout must ask again when units change.
    connect(Units::instance(), &Units::changed, this, &QWidget::updateGeometry);
    setImages(images);
}

void CardMovieImagesBackground::setImages(const QStringList &images)
{
    m_images = images;
    m_index = 0;
    // With no previous index the first paint shows only the first picture, with no fade.
    m_previous = -1;
    // A fade of 1 shows the first picture at full opacity at once.
    m_fade = 1;
    m_animation->stop();
    m_timer.stop();
    if (!m_images.isEmpty()) {
        loadPicture(m_images.first());
        // A single picture keeps its turn; the index stays 0 however often the time comes.
        m_timer.start();
    }
    update();
}

void CardMovieImagesBackground::setTimings(int intervalMs, int fadeMs)
{
    m_timer.setInterval(intervalMs);
    m_animation->setDuration(fadeMs);
}

QPixmap CardMovieImagesBackground::currentPicture() const
{
    if (m_images.isEmpty()) return {};
    return m_pictures.value(m_images.at(m_index));
}

QSize CardMovieImagesBackground::sizeHint() const { return Units::windowSize().toSize(); }

void CardMovieImagesBackground::advance()
{
    if (m_images.isEmpty()) return;
    // Example: with 3 pictures, index 2 wraps to 0. With 1 picture, next equals 0, so it returns
    // before starting any fade.
    const int next = (m_index + 1) % int(m_images.size());
    if (next == m_index) return;
    m_previous = m_index;
    m_index = next;
    loadPicture(m_images.at(m_index));
    m_animation->stop();
    // Set before the animation starts, so a paint that comes first does not show the new picture
    // at full opacity.
    m_fade = 0;
    m_animation->setEasingCurve(easeIn());
    m_animation->start();
    Q_EMIT indexChanged(m_index);
    update();
}

void CardMovieImagesBackground::loadPicture(const QString &address)
{
    // Failed loads are stored as null pixmaps, so an address already tried is not fetched again on
    // later turns.
    if (m_pictures.contains(address)) return;
    const QPixmap hit = NetworkImageLoader::instance().cached(QUrl(address));
    if (!hit.isNull()) {
        m_pictures.insert(address, hit);
        return;
    }
    DetachedTask::start(fetch(this, address, [this](const QString &a, const QPixmap &picture) {
        m_pictures.insert(a, picture);
        update();
    }));
}

QPixmap CardMovieImagesBackground::covering(const QPixmap &picture) const
{
    if (picture.isNull() || size().isEmpty()) return {};
    // Any size change drops every cached scale, because each one was cropped for the old size.
    if (m_coveredSize != size()) {
        m_covered.clear();
        m_coveredSize = size();
    }
    // Entries are keyed by the pixmap's cacheKey, so copies of the same picture share one scaled
    // entry.
    auto it = m_covered.constFind(picture.cacheKey());
    if (it != m_covered.constEnd()) return *it;
    // Scaled once per size, cropped to fill, so the fade only blends two ready pixmaps.
    const QPixmap cropped = coverPixmap(picture, size(), devicePixelRatioF());
    m_covered.insert(picture.cacheKey(), cropped);
    return cropped;
}

void CardMovieImagesBackground::paintEvent(QPaintEvent *)
{
    if (m_images.isEmpty()) return;
    QPainter p(this);
    // m_fade is below 1 only while a fade runs; otherwise the old picture is skipped.
    if (m_previous >= 0 && m_fade < 1) {
        const QPixmap old = covering(m_pictures.value(m_images.at(m_previous)));
        if (!old.isNull()) {
            // The old picture fades out linearly with the animation's time, while the new one uses
            // the eased m_fade. The max of 1 keeps a fade time of 0 from dividing by zero.
            p.setOpacity(1 - m_animation->currentTime() / qreal(std::max(1, m_animation->duration())));
            p.drawPixmap(0, 0, old);
        }
    }
    const QPixmap now = covering(currentPicture());
    if (!now.isNull()) {
        p.setOpacity(m_fade);
        p.drawPixmap(0, 0, now);
    }
    p.setOpacity(1);
    // The gradient runs from the plain background at the bottom to the backdrop fade colour at the
    // top.
    QLinearGradient shade(QPointF(0, height()), QPointF(0, 0));
    shade.setColorAt(0, QColor::fromRgba(MyThemApp::kPlainBackground));
    shade.setColorAt(1, QColor::fromRgba(MyThemApp::kBackdropFade));
    p.fillRect(rect(), shade);
}
