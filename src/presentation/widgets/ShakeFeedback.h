#pragma once
#include <QObject>
#include <functional>

class QVariantAnimation;

// The feedback of a refused code, shared by the PIN keypad and the pairing code: a vibration and
// three damped sideways swings of the row that holds the code. The owner draws its row moved by
// offset() and repaints on moved().
class ShakeFeedback final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 400;
    static constexpr int kAmplitude = 10;
    // Room to leave on both sides of a shaken row so that it is never cut.
    static constexpr int kRoom = kAmplitude + 2;

    // The vibration; the desktop has no motor, so it does nothing by default.
    static void setHapticFeedback(std::function<void()> vibrate);
    static void vibrate();
    // The sideways offset at animation value t in [0, 1].
    static qreal offsetAt(qreal t);

    explicit ShakeFeedback(QObject *parent);

    // Vibrates and shakes from the start, cutting short a shake still running.
    void play();
    // Ends a shake still running, at rest.
    void stop();
    // The row's sideways offset in logical pixels now; 0 at rest.
    qreal offset() const;

Q_SIGNALS:
    void moved();

private:
    QVariantAnimation *m_animation = nullptr;
};
