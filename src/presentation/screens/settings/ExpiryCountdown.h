#pragma once
#include <QDateTime>
#include <QList>
#include <QTimer>
#include <QWidget>

class CountdownUnit;

// The time left until the subscription's expiry as four chips, always laid out left to right:
// days, hours, minutes and seconds, read from the clock once a second. It only displays; zero
// (or a date in the past) shows 00 everywhere.
class ExpiryCountdown final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kGap = 8;

    explicit ExpiryCountdown(QDateTime expiry, QWidget *parent = nullptr);

    QDateTime expiry() const { return m_expiry; }
    // The chips' texts, left to right.
    QStringList texts() const;
    // The unit names follow the interface language.
    void retranslate();

private:
    void tick();

    QDateTime m_expiry;
    qint64 m_remaining = 0;
    QTimer m_timer;
    QList<CountdownUnit *> m_units;
};
