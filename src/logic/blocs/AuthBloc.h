#pragma once
#include "logic/StateHolder.h"
#include "repository/models/UserModel.h"

#include <variant>

struct AuthGetUser {};

struct AuthInitial {};
struct AuthLoading {};
struct AuthFailed {};
struct AuthSuccess {
    UserModel user;
};

using AuthState = std::variant<AuthInitial, AuthLoading, AuthSuccess, AuthFailed>;

// The stored IPTV user, for the screens that build play addresses.
class AuthBloc final : public Bloc<AuthState> {
    Q_OBJECT
public:
    explicit AuthBloc(QObject *parent = nullptr);

private:
    QCoro::Task<> onGetUser(AuthGetUser event);
};
