/*
 * Logs which section the selected child is using. report looks the child up through the
 * SelectedChildCubit holder and starts a detached task that sends the section and an optional
 * detail through UsageSessionApi. Nothing is sent when there is no cubit or no selected member.
 */
#include "presentation/screens/games/ActivityUsage.h"

#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/DetachedTask.h"
#include "repository/api/UsageSessionApi.h"

namespace {
QCoro::Task<> send(qint64 memberId, QString section, std::optional<QString> detail)
{
    // The API object lives in the coroutine frame, so it stays alive until logSection completes.
    UsageSessionApi api;
    co_await api.logSection(memberId, std::move(section), std::move(detail));
}
} // namespace

namespace ActivityUsage {

std::optional<FamilyMember> selectedChild()
{
    // With no registered cubit, no child is reported.
    if (auto *cubit = holder<SelectedChildCubit>()) return cubit->state()->member;
    return std::nullopt;
}

void report(const QString &section, std::optional<QString> detail)
{
    const std::optional<FamilyMember> child = selectedChild();
    if (!child) return;
    // Fire and forget: a failed report never holds up the screen.
    DetachedTask::start(send(child->id, section, std::move(detail)));
}

} // namespace ActivityUsage
