#pragma once
#include "logic/StateHolder.h"
#include "repository/models/FamilyMember.h"

#include <optional>

struct SelectedChildState {
    std::optional<FamilyMember> member;
};

// The child in use, if any. While a child is selected whose profile does not allow closing the
// app, it tells ExitPermission so.
class SelectedChildCubit final : public Cubit<SelectedChildState> {
    Q_OBJECT
public:
    explicit SelectedChildCubit(QObject *parent = nullptr);

    void select(FamilyMember member);
    void clear();
};
