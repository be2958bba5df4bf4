#pragma once
#include "repository/models/DeviceIdentity.h"
#include "repository/models/FamilyMember.h"

#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

// The backend's device and family calls. Holds no state: any number of instances behave the
// same. Every operation catches its failures, writes one debug-log line and returns its failure
// value; nothing is thrown.
class DeviceApi final {
public:
    // The identity, or none with the backend's refusal message (or none). `reached` is false when
    // the backend could not be reached (no reply, or a server error), so that is not taken for a
    // refused code.
    struct PairResult {
        std::optional<DeviceIdentity> identity;
        std::optional<QString> message;
        bool reached = true;

        static PairResult unreachable()
        {
            PairResult r;
            r.reached = false;
            return r;
        }
    };
    using EnterResult = std::pair<std::optional<FamilyMember>, std::optional<QString>>;
    // This device as the backend knows it. `refused` is true when the backend turned the token
    // down (401 or 403): the device is no longer paired. No reply is not a refusal.
    struct MyDevice {
        std::optional<DeviceIdentity> identity;
        bool refused = false;
    };

    // The device name sent is always "Ruvo WIN App".
    QCoro::Task<PairResult> pairDevice(QString deviceIdentifier, QString pairingCode);
    // Reads the stored token; none stored gives none without a request.
    QCoro::Task<std::optional<DeviceIdentity>> fetchMyDevice();
    // The same with a token the caller has already read, telling a refused token apart.
    QCoro::Task<MyDevice> checkMyDevice(QString deviceToken);
    // The caller has checked that a token is stored and passes it.
    QCoro::Task<QList<FamilyMember>> fetchFamilyMembers(QString deviceToken);
    // The same, with none when the backend could not be reached (no reply, or a server error).
    QCoro::Task<std::optional<QList<FamilyMember>>> loadFamilyMembers(QString deviceToken);
    QCoro::Task<EnterResult> enterFamilyMember(QString deviceToken, qint64 memberId, std::optional<QString> pin);
    QCoro::Task<bool> deactivateDevice();
    // The pairing and lock screens' background picture address.
    QCoro::Task<std::optional<QString>> fetchAuthBackground();
};
