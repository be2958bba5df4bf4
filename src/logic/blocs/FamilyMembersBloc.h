/*
 * States and events for loading the account's child profiles. One LoadFamilyMembers event moves
 * the holder from initial to loading, and then to success with the members or to failed with a
 * message.
 */
#pragma once
#include "logic/StateHolder.h"
#include "repository/api/DeviceApi.h"
#include "repository/models/FamilyMember.h"

#include <QList>
#include <QString>
#include <memory>
#include <variant>

struct LoadFamilyMembers {};

struct FamilyMembersInitial {};
struct FamilyMembersLoading {};
// The list can be empty when the backend answered with no children, since a missing answer becomes
// failed instead.
struct FamilyMembersSuccess {
    QList<FamilyMember> members;
};
struct FamilyMembersFailed {
    // "invalid_credentials": no device token is stored.
    QString message;
};

using FamilyMembersState =
    std::variant<FamilyMembersInitial, FamilyMembersLoading, FamilyMembersSuccess, FamilyMembersFailed>;

// The account's child profiles, for child selection.
class FamilyMembersBloc final : public Bloc<FamilyMembersState> {
    Q_OBJECT
public:
    explicit FamilyMembersBloc(std::shared_ptr<DeviceApi> deviceApi, QObject *parent = nullptr);

private:
    QCoro::Task<> onLoad(LoadFamilyMembers event);

    std::shared_ptr<DeviceApi> m_deviceApi;
};
