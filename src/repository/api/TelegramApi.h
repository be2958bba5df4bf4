#pragma once
#include "repository/models/TelegramPost.h"

#include <QList>
#include <qcoro/qcorotask.h>

// The backend's newest-addition posts. Holds no state; needs the stored device token.
class TelegramApi final {
public:
    // At most 200 posts, in the order received; empty on any failure.
    QCoro::Task<QList<TelegramPost>> getPosts();
};
