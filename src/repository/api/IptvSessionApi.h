#pragma once
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

// The backend's device-lock PIN check and watch-event report. Holds no state; needs the stored
// device token and sends nothing without one.
class IptvSessionApi final {
public:
    // (true, none) when accepted; (false, the refusal's message or none) otherwise.
    using PinResult = std::pair<bool, std::optional<QString>>;

    QCoro::Task<PinResult> verifyPin(QString pin);
    // type: "channel", "movie" or "series". Callers need not wait for it.
    QCoro::Task<> logWatchEvent(QString title, QString type);
};
