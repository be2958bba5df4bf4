#pragma once
#include "presentation/screens/vod/VodCatalogueScreen.h"
#include "repository/models/ChannelSerie.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

// The series catalogue ("/categories-series"): the series categories beside a grid of covers in
// three columns, the whole catalogue newest first under "All"; a tile opens the series' details.
class SeriesCategoriesScreen final : public VodCatalogueScreen {
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    static constexpr int kPanelWidth = 300;

    explicit SeriesCategoriesScreen(QWidget *parent = nullptr);

    // Newest first by `last_modified` read as a whole number (0 for a missing or non-numeric text).
    static QList<ChannelSerie> sortedNewestFirst(QList<ChannelSerie> series);

    const QList<ChannelSerie> &series() const { return m_series; }

protected:
    int itemCount() const override { return int(m_series.size()); }
    QString itemName(int index) const override;
    QString itemImage(int index) const override;
    void clearItems() override { m_series.clear(); }
    void fetchAll(RequestToken token) override;
    Page *detailsPage(int index) const override;

private:
    static QCoro::Task<> fetchAllTask(RequestToken token);

    QList<ChannelSerie> m_series;
};
