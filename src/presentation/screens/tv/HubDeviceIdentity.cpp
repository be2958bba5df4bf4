/*
 * Shows the stored device label and avatar side by side. refresh reads both from LocaleApi and
 * falls back to the translated "tv" when the label is empty or missing. It starts an asynchronous
 * avatar load only when the address has changed. The avatar child is painted through this widget's
 * event filter: a filled circle holding either the TV icon or the loaded picture clipped to it.
 * m_url doubles as a guard, so a slow load for an address that has since been replaced is dropped.
 */
#include "presentation/screens/tv/HubDeviceIdentity.h"

#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "repository/locale/LocaleApi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr char32_t kTvIcon = 0xf26c;
}

HubDeviceIdentity::HubDeviceIdentity(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_avatar = new QWidget(this);
    m_avatar->setFixedSize(kAvatarSize, kAvatarSize);
    // The avatar is a bare QWidget painted by eventFilter below, so its events must pass through
    // here.
    m_avatar->installEventFilter(this);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(MyThemApp::font(20, QFont::Bold));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, MyThemApp::primary());
    m_label->setPalette(pal);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    refresh();
}

QString HubDeviceIdentity::labelText() const { return m_label->text(); }

void HubDeviceIdentity::refresh()
{
    const std::optional<QString> label = LocaleApi::getDeviceLabel();
    m_label->setText(label && !label->isEmpty() ? *label : i18n::tr(QStringLiteral("tv")));
    const QString url = LocaleApi::getDeviceAvatarUrl().value_or(QString());
    // An unchanged address keeps the current picture and starts no new load; the label above is
    // still updated.
    if (url == m_url) return;
    m_url = url;
    // Clearing the picture shows the TV icon until the new picture arrives, and permanently for an
    // empty address.
    m_picture = QPixmap();
    m_avatar->update();
    if (!url.isEmpty()) {
        DetachedTask::start(loadAvatar(url));
    }
}

QCoro::Task<> HubDeviceIdentity::loadAvatar(QString url)
{
    QPointer<HubDeviceIdentity> self(this);
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(url), this);
    // The widget may have been destroyed, or refresh may have switched to another address during
    // the load; either way the result is dropped.
    if (!self || url != m_url) co_return;
    // Scaled once to the avatar's size at the screen's pixel ratio, so painting only has to draw
    // it.
    m_picture = coverPixmap(picture, QSize(kAvatarSize, kAvatarSize), devicePixelRatioF());
    m_avatar->update();
}

bool HubDeviceIdentity::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_avatar || event->type() != QEvent::Paint) return QWidget::eventFilter(watched, event);
    QPainter p(m_avatar);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(m_avatar->rect()));
    p.fillPath(circle, MyThemApp::surface());
    if (m_picture.isNull()) {
        FaIcon::paint(p, QRectF(m_avatar->rect()).adjusted(9, 9, -9, -9), kTvIcon, FaIcon::Style::Solid,
                      MyThemApp::primary());
    } else {
        p.setClipPath(circle);
        p.drawPixmap(0, 0, m_picture);
    }
    // Avatar paint events are consumed here, so no other handling of them follows.
    return true;
}
