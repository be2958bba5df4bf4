#pragma once
#include "platform/ui/Page.h"
#include "repository/models/ChannelSerie.h"

// A series' details page, pushed without a name by the series catalogue and the lists.
class SerieContent final : public Page {
    Q_OBJECT
public:
    SerieContent(QString seriesId, ChannelSerie serie, QWidget *parent = nullptr);

private:
    QString m_seriesId;
    ChannelSerie m_serie;
};
