/*
 * Hosts the content widget at full size and asks ReminderSchedule what the selected child is due,
 * once after the first show and then on each timer tick. A prayer lock or adhkar decision starts a
 * detached coroutine. It marks the gate busy, shows the overlay as a navigator dialog and holds
 * the media of the current page and of any page pushed meanwhile. When the dialog closes, it
 * clears the busy flag and releases every held page. While busy, checks return at once.
 */
#include "presentation/screens/gate/ReminderGate.h"

#include "logic/HolderRegistry.h"
#include "logic/ReminderSchedule.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/Clock.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "presentation/screens/gate/AdhkarReminderOverlay.h"
#include "presentation/screens/gate/PrayerLockOverlay.h"

#include <QResizeEvent>

ReminderGate::ReminderGate(QWidget *child, QWidget *parent) : ReminderGate(child, Timing{}, parent) {}

ReminderGate::ReminderGate(QWidget *child, Timing timing, QWidget *parent)
    : QWidget(parent), m_timing(timing), m_child(child ? child : new QWidget)
{
    setObjectName(QStringLiteral("ReminderGate"));
    setFocusPolicy(Qt::NoFocus);
    m_child->setParent(this);
    m_child->setGeometry(rect());

    m_timer.setInterval(m_timing.checkIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ReminderGate::checkReminders);
    m_timer.start();

    // A page pushed while an overlay covers the window is covered too.
    if (Navigator *nav = navigator())
        connect(nav, &Navigator::pageChanged, this, [this] {
            if (m_overlay) holdTopPage();
        });
}

ReminderGate::~ReminderGate() = default;

Navigator *ReminderGate::navigator() const
{
    if (!m_child) return nullptr;
    // The child may be the navigator itself or contain one.
    if (auto *nav = qobject_cast<Navigator *>(m_child.data())) return nav;
    return m_child->findChild<Navigator *>();
}

void ReminderGate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child) m_child->setGeometry(rect());
}

void ReminderGate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show triggers an immediate check; the timer covers the rest.
    if (m_firstShown) return;
    m_firstShown = true;
    // After the first frame.
    QTimer::singleShot(0, this, &ReminderGate::checkReminders);
}

void ReminderGate::checkReminders()
{
    if (m_busy) return;
    auto *selected = holder<SelectedChildCubit>();
    // With no selected child, no reminder is checked.
    if (!selected || !selected->state()->member) return;
    if (!navigator()) return;
    const FamilyMember &child = *selected->state()->member;
    KeyValueStore *store = KeyValueStore::app();
    // A slot counts as shown only when a boolean true is stored; a missing store, missing key or
    // other value counts as not shown.
    const auto shown = [store](const QString &key) {
        if (!store) return false;
        const KeyValueStore::Json value = store->read(key);
        return value.is_boolean() && value.get<bool>();
    };
    const ReminderSchedule::Decision decision = ReminderSchedule::decide(child, Clock::now(), shown);
    if (const auto *lock = std::get_if<ReminderSchedule::PrayerLock>(&decision)) {
        DetachedTask::start(showPrayerLock(this, lock->seconds));
    } else if (const auto *adhkar = std::get_if<ReminderSchedule::Adhkar>(&decision)) {
        // Set first: the slot counts as shown today however the overlay ends.
        if (store) store->write(adhkar->flagKey, true);
        DetachedTask::start(showAdhkar(this, adhkar->reminder));
    }
}

QCoro::Task<> ReminderGate::showPrayerLock(QPointer<ReminderGate> self, qint64 seconds)
{
    // The body up to the first co_await runs inside checkReminders, so self and nav are the ones
    // it has just checked.
    Navigator *nav = self->navigator();
    self->m_busy = true;
    auto *overlay = new PrayerLockOverlay(seconds, self->m_timing.lockTickMs);
    self->m_overlay = overlay;
    DialogOptions options;
    // Neither a click outside nor a back request closes the lock; only its own countdown does.
    options.barrierDismissible = false;
    options.backDismissible = false;
    auto closed = nav->showDialog(overlay, options);
    // Holds the page that is current once the dialog is up; later pushes are held through the
    // pageChanged connection.
    self->holdTopPage();
    co_await std::move(closed);
    // The gate may have been destroyed while the overlay was open.
    if (!self) co_return;
    self->m_overlay = nullptr;
    self->m_busy = false;
    self->releasePages();
}

QCoro::Task<> ReminderGate::showAdhkar(QPointer<ReminderGate> self, AdhkarReminder reminder)
{
    Navigator *nav = self->navigator();
    self->m_busy = true;
    const bool earlyClose = reminder.allowEarlyClose;
    auto *overlay = new AdhkarReminderOverlay(std::move(reminder));
    self->m_overlay = overlay;
    DialogOptions options;
    options.barrierDismissible = false;
    // A back request closes the adhkar overlay only when the slot allows early closing.
    options.backDismissible = earlyClose;
    auto closed = nav->showDialog(overlay, options);
    self->holdTopPage();
    co_await std::move(closed);
    if (!self) co_return;
    self->m_overlay = nullptr;
    self->m_busy = false;
    self->releasePages();
}

void ReminderGate::holdTopPage()
{
    Navigator *nav = navigator();
    Page *page = nav ? nav->currentPage() : nullptr;
    if (!page) return;
    // A page is held once, so it is released once.
    for (const QPointer<Page> &held : std::as_const(m_held))
        if (held == page) return;
    m_held << page;
    page->setMediaHeld(true);
}

void ReminderGate::releasePages()
{
    // The list is emptied before the loop; pages destroyed in the meantime are skipped.
    const QList<QPointer<Page>> held = std::exchange(m_held, {});
    for (const QPointer<Page> &page : held)
        if (page) page->setMediaHeld(false);
}
