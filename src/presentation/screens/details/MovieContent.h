#pragma once
#include "platform/ui/Page.h"
#include "repository/models/ChannelMovie.h"

// A movie's details page, pushed without a name by the movie catalogue and the lists.
class MovieContent final : public Page {
    Q_OBJECT
public:
    MovieContent(QString streamId, ChannelMovie movie, QWidget *parent = nullptr);

private:
    QString m_streamId;
    ChannelMovie m_movie;
};
