#pragma once
#include <QWidget>
#include <chrono>
#include <functional>

class PositionSlider;
class QLabel;

// The position row of the movie and episode players: position time, 8 px, slider, 8 px, duration
// time (70 % white, 11 px); stacked (the live full screen), the slider over a row with the
// position time at the start and the duration time at the end. The slider shows position ÷ duration (0 while the duration is under
// 1 ms); moving it seeks to its value times the duration, to the nearest millisecond.
class PlayerPositionRow final : public QWidget {
    Q_OBJECT
public:
    using Duration = std::chrono::milliseconds;

    enum class Shape { oneRow, stacked };

    explicit PlayerPositionRow(std::function<void(Duration target)> onSeek, QWidget *parent = nullptr,
                               Shape shape = Shape::oneRow);

    void setTimes(Duration position, Duration duration);
    // position ÷ duration clamped to 0..1; 0 when the duration is under 1 ms.
    static double sliderValue(Duration position, Duration duration);

    PositionSlider *slider() const { return m_slider; }
    QString positionText() const;
    QString durationText() const;

private:
    std::function<void(Duration)> m_onSeek;
    Duration m_duration{0};
    QLabel *m_position = nullptr;
    QLabel *m_durationLabel = nullptr;
    PositionSlider *m_slider = nullptr;
};
