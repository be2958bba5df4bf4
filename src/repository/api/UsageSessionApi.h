#pragma once
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The backend's usage report of the selected child. Holds no state; needs the stored device
// token and sends nothing without one.
class UsageSessionApi final {
public:
    // section: "tv", "youtube", "comics" or "games"; "detail" is sent only when given. Never
    // retried; callers need not wait for it.
    QCoro::Task<> logSection(qint64 memberId, QString section, std::optional<QString> detail = std::nullopt);
};
