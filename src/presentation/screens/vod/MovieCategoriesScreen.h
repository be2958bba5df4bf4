#pragma once
#include "presentation/screens/vod/VodCatalogueScreen.h"
#include "repository/models/ChannelMovie.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

// The movie catalogue ("/categories-movie"): the movie categories beside a grid of posters in
// five columns, the whole catalogue newest first under "All"; a tile opens the movie's details.
class MovieCategoriesScreen final : public VodCatalogueScreen {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kPanelWidth = 210;

    explicit MovieCategoriesScreen(QWidget *parent = nullptr);

    // Newest first by `added` read as a whole number (0 for a missing or non-numeric text).
    static QList<ChannelMovie> sortedNewestFirst(QList<ChannelMovie> movies);

    const QList<ChannelMovie> &movies() const { return m_movies; }

protected:
    int itemCount() const override { return int(m_movies.size()); }
    QString itemName(int index) const override;
    QString itemImage(int index) const override;
    void clearItems() override { m_movies.clear(); }
    void fetchAll(RequestToken token) override;
    Page *detailsPage(int index) const override;

private:
    static QCoro::Task<> fetchAllTask(RequestToken token);

    QList<ChannelMovie> m_movies;
};
