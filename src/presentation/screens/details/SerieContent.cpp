#include "presentation/screens/details/SerieContent.h"

SerieContent::SerieContent(QString seriesId, ChannelSerie serie, QWidget *parent)
    : Page(parent), m_seriesId(std::move(seriesId)), m_serie(std::move(serie))
{
}
