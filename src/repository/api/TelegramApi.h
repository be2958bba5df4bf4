#pragma once
#include "repository/models/TelegramPost.h"

#include <QList>
#include <qcoro/qcorotask.h>

// The backend's newest-addition posts. Holds no state; needs the stored device token.
class TelegramApi final {
public:
    // Posts asked for, and kept of a longer reply.
    static constexpr qsizetype kPostLimit = 200;

    // At most kPostLimit posts, in the order received; empty on any failure.
    QCoro::Task<QList<TelegramPost>> getPosts();
};
