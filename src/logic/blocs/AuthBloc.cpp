/*
 * Answers AuthGetUser by emitting loading, then failed when no user is stored, or success with the
 * stored user after asking for landscape. The lookup is synchronous, so nothing is awaited.
 */
#include "logic/blocs/AuthBloc.h"

#include "logic/OrientationRequest.h"
#include "repository/locale/LocaleApi.h"

AuthBloc::AuthBloc(QObject *parent) : Bloc(AuthInitial{}, parent)
{
    on<AuthGetUser>([this](AuthGetUser e) { return onGetUser(e); });
}

QCoro::Task<> AuthBloc::onGetUser(AuthGetUser)
{
    emitState(AuthLoading{});
    std::optional<UserModel> user = LocaleApi::getUser();
    if (!user) {
        emitState(AuthFailed{});
        co_return;
    }
    OrientationRequest::requestLandscape();
    emitState(AuthSuccess{std::move(*user)});
}
