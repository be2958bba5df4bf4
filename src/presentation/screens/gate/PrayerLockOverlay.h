#pragma once
#include <QTimer>
#include <QWidget>

class QLabel;

// The prayer lock: over the whole window, the prayer icon, the prayer texts and the time left
// of the lock window. It counts down one step per tick and closes itself at the end; nothing
// the child does closes it earlier (the gate shows it so that no back request reaches it).
class PrayerLockOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kDisc = 120;
    static constexpr int kGlyphSize = 52;
    // The mosque of the bundled Font Awesome.
    static constexpr char32_t kPrayerGlyph = 0xf678;

    // `tickMs` is one second of the countdown; tests shorten it.
    explicit PrayerLockOverlay(qint64 seconds, int tickMs = kTickMs, QWidget *parent = nullptr);

    // Minutes and seconds, each at least two digits: 125 gives "02:05", 6000 gives "100:00".
    static QString format(qint64 seconds);

    qint64 remaining() const { return m_remaining; }
    QString formatted() const { return format(m_remaining); }
    QLabel *countdownLabel() const { return m_countdown; }
    bool isCounting() const { return m_timer.isActive(); }

    // As large as the area it is laid over (the dialog layer sizes its dialogs by their hint).
    QSize sizeHint() const override;

Q_SIGNALS:
    // The countdown reached its end; the overlay has asked its navigator to close it.
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();

    // Tests step the countdown tick by tick.
    friend class tst_ReminderGate;

    qint64 m_remaining = 0;
    QTimer m_timer;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_countdown = nullptr;
};
