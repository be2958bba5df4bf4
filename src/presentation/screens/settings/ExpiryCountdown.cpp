/*
 * Builds four countdown chips in a row and refreshes them from the clock on a one-second timer;
 * the first tick runs at once so the chips never start empty.
 */
#include "presentation/screens/settings/ExpiryCountdown.h"

#include "helpers/Translator.h"
#include "platform/core/Clock.h"
#include "presentation/screens/settings/CountdownUnit.h"

#include <QHBoxLayout>

ExpiryCountdown::ExpiryCountdown(QDateTime expiry, QWidget *parent) : QWidget(parent), m_expiry(std::move(expiry))
{
    setFocusPolicy(Qt::NoFocus);
    // Set on this widget so that the chips, which inherit it, keep days first on the left under an
    // Arabic interface.
    setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    for (int i = 0; i < 4; ++i) {
        auto *unit = new CountdownUnit(this);
        m_units << unit;
        row->addWidget(unit);
    }
    row->addStretch(1);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &ExpiryCountdown::tick);
    m_timer.start();
    tick();
}

QStringList ExpiryCountdown::texts() const
{
    QStringList out;
    for (const CountdownUnit *unit : m_units) out << unit->text();
    return out;
}

void ExpiryCountdown::retranslate() { tick(); }

void ExpiryCountdown::tick()
{
    m_remaining = std::max<qint64>(0, Clock::now().secsTo(m_expiry));
    const qint64 s = m_remaining;
    // For 90061 s left: 90061 / 86400 = 1 day, 90061 / 3600 % 24 = 1 hour, 1501 % 60 = 1 minute
    // and 90061 % 60 = 1 second.
    m_units[0]->setValue(s / 86400, i18n::tr(QStringLiteral("days_short")));
    m_units[1]->setValue(s / 3600 % 24, i18n::tr(QStringLiteral("hours_short")));
    m_units[2]->setValue(s / 60 % 60, i18n::tr(QStringLiteral("minutes_short")));
    m_units[3]->setValue(s % 60, i18n::tr(QStringLiteral("seconds_short")));
}
