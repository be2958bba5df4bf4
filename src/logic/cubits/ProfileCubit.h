#pragma once
#include "logic/StateHolder.h"

#include <QString>

struct ProfileState {
    QString pin;
};

// Holds the parent PIN: the stored "parent_pin", else the build's default. It never changes
// while the application runs.
class ProfileCubit final : public Cubit<ProfileState> {
    Q_OBJECT
public:
    explicit ProfileCubit(QObject *parent = nullptr);

    bool checkPin(const QString &pin) const;
};
