#include "presentation/screens/details/MovieContent.h"

MovieContent::MovieContent(QString streamId, ChannelMovie movie, QWidget *parent)
    : Page(parent), m_streamId(std::move(streamId)), m_movie(std::move(movie))
{
}
