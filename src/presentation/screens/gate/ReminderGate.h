#pragma once
#include "repository/models/AdhkarReminder.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class Navigator;
class Page;

// Wraps the navigator for the whole run. While a child is selected it checks the child's
// reminders at the first frame and then every 20 s, and covers whatever page is shown with the
// prayer lock during a prayer's lock window, or once a day per slot with the adhkar video. One
// overlay at a time: checks made while one is shown do nothing. The page beneath holds its media
// while covered.
class ReminderGate final : public QWidget {
    Q_OBJECT
public:
    struct Timing {
        int checkIntervalMs = 20000;
        // One second of the prayer lock's countdown.
        int lockTickMs = 1000;
    };

    // `child` is the content (the navigator); an empty box stands in when there is none.
    explicit ReminderGate(QWidget *child = nullptr, QWidget *parent = nullptr);
    ReminderGate(QWidget *child, Timing timing, QWidget *parent = nullptr);
    ~ReminderGate() override;

    QWidget *child() const { return m_child; }
    bool isBusy() const { return m_busy; }
    // The overlay shown now, or null.
    QWidget *overlay() const { return m_overlay; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Navigator *navigator() const;
    void checkReminders();
    static QCoro::Task<> showPrayerLock(QPointer<ReminderGate> self, qint64 seconds);
    static QCoro::Task<> showAdhkar(QPointer<ReminderGate> self, AdhkarReminder reminder);
    void holdTopPage();
    void releasePages();

    // Tests run a check at a moment of their choosing.
    friend class tst_ReminderGate;

    Timing m_timing;
    QPointer<QWidget> m_child;
    QTimer m_timer;
    bool m_busy = false;
    bool m_firstShown = false;
    QPointer<QWidget> m_overlay;
    QList<QPointer<Page>> m_held;
};
