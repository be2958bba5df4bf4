#pragma once
#include "repository/models/UserModel.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The IPTV login. Holds no state; every login makes its own instance.
class AuthApi final {
public:
    // Logs in with the credentials handed out by the backend and stores the IPTV user
    // (LocaleApi::saveUser). A reply whose "user_info"."auth" is not 1 (number or text) is a
    // refused login. Nothing on any failure; the stored user then stays as it was.
    QCoro::Task<std::optional<UserModel>> registerUser(QString username, QString password, QString serverAddress);
};
