#pragma once
#include "repository/models/KidYoutubeVideo.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// The backend's video list of one of a child's YouTube channels. Holds no state; needs the
// stored device token. The reply may take long: it gets the long receive limit (90 s).
class YoutubeChannelApi final {
public:
    QCoro::Task<QList<KidYoutubeVideo>> fetchVideos(qint64 memberId, QString youtubeId);
};
