#pragma once
#include "logic/StateHolder.h"
#include "repository/api/DeviceApi.h"
#include "repository/models/FamilyMember.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>

struct EnterFamilyMember {
    qint64 memberId = 0;
    // Absent when the child has no PIN.
    std::optional<QString> pin;
};
struct ResetFamilyMemberEntry {};

struct FamilyMemberEntryInitial {};
struct FamilyMemberEntering {};
struct FamilyMemberEntered {
    FamilyMember member;
};
struct FamilyMemberEntryFailed {
    // The backend's refusal text, or "invalid_credentials" (no device token) or "network_error".
    QString message;
};

using FamilyMemberEntryState =
    std::variant<FamilyMemberEntryInitial, FamilyMemberEntering, FamilyMemberEntered, FamilyMemberEntryFailed>;

// Entering one child's profile, with its PIN when it has one.
class FamilyMemberEntryBloc final : public Bloc<FamilyMemberEntryState> {
    Q_OBJECT
public:
    explicit FamilyMemberEntryBloc(std::shared_ptr<DeviceApi> deviceApi, QObject *parent = nullptr);

private:
    QCoro::Task<> onEnter(EnterFamilyMember event);
    QCoro::Task<> onReset(ResetFamilyMemberEntry event);

    std::shared_ptr<DeviceApi> m_deviceApi;
};
