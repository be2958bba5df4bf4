/*
 * A seek row: the position label, the slider and the duration label side by side, or, in the
 * stacked shape, the slider above the two times. setTimes fills the labels and sets the slider to
 * the position's fraction of the duration. A seek comes back from the slider as a fraction, which
 * the lambda turns into a Duration using the last duration set before calling onSeek.
 */
#include "presentation/screens/player/PlayerPositionRow.h"

#include "presentation/screens/player/PositionSlider.h"
#include "presentation/screens/player/TimeText.h"
#include "presentation/theme/MyThemApp.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <cmath>

namespace {
QLabel *timeLabel(QWidget *parent)
{
    // Each time label starts by showing zero, formatted as the real times will be.
    auto *label = new QLabel(fmt(std::chrono::milliseconds(0)), parent);
    label->setTextFormat(Qt::PlainText);
    QFont f = MyThemApp::font(11);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, MyThemApp::dimmedWhite());
    label->setPalette(pal);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}
} // namespace

PlayerPositionRow::PlayerPositionRow(std::function<void(Duration)> onSeek, QWidget *parent, Shape shape)
    : QWidget(parent), m_onSeek(std::move(onSeek))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_position = timeLabel(this);
    m_durationLabel = timeLabel(this);
    m_slider = new PositionSlider(
        [this](double value) {
            if (!m_onSeek) return;
            // The fraction is multiplied by the last duration and rounded. For example, 0.25 of a
            // duration of 7200 ticks seeks to 1800.
            m_onSeek(Duration(std::llround(value * double(m_duration.count()))));
        },
        this);
    // The stacked shape builds its own layout and returns early.
    if (shape == Shape::stacked) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(m_slider);
        auto *times = new QHBoxLayout;
        times->setContentsMargins(0, 0, 0, 0);
        times->addWidget(m_position);
        times->addStretch(1);
        times->addWidget(m_durationLabel);
        column->addLayout(times);
        return;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_position);
    row->addWidget(m_slider, 1);
    row->addWidget(m_durationLabel);
}

double PlayerPositionRow::sliderValue(Duration position, Duration duration)
{
    // A duration below one tick gives 0 rather than dividing by zero. Positions past the end are
    // clamped to 1.
    if (duration.count() < 1) return 0;
    return std::clamp(double(position.count()) / double(duration.count()), 0.0, 1.0);
}

void PlayerPositionRow::setTimes(Duration position, Duration duration)
{
    // The duration is stored for the slider's seek conversion.
    m_duration = duration;
    m_position->setText(fmt(position));
    m_durationLabel->setText(fmt(duration));
    // A drag in progress keeps the thumb under the finger.
    if (!m_slider->isDragging()) m_slider->setValue(sliderValue(position, duration));
}

QString PlayerPositionRow::positionText() const { return m_position->text(); }
QString PlayerPositionRow::durationText() const { return m_durationLabel->text(); }
