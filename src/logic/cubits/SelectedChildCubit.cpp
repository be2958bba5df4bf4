#include "logic/cubits/SelectedChildCubit.h"

#include "logic/ExitPermission.h"

#include <QPointer>

SelectedChildCubit::SelectedChildCubit(QObject *parent) : Cubit(SelectedChildState{}, parent)
{
    // Asked at every exit attempt, so it always follows the current state; a cubit that is gone
    // no longer forbids anything.
    ExitPermission::setProvider([self = QPointer<SelectedChildCubit>(this)] {
        if (!self) return true;
        const std::optional<FamilyMember> &member = self->state()->member;
        return !member || member->canCloseApp;
    });
}

void SelectedChildCubit::select(FamilyMember member) { emitState(SelectedChildState{std::move(member)}); }

void SelectedChildCubit::clear() { emitState(SelectedChildState{}); }
