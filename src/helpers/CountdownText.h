#pragma once
#include <QString>

// "MM:SS" below an hour, else "HH:MM:SS"; a count below zero shows as "00:00" (a limit already
// spent has no time left, not a negative one).
QString formatCountdown(qint64 seconds);
// The decimal text padded on the left with "0" to two characters; longer numbers keep all digits.
QString twoDigits(qint64 n);
