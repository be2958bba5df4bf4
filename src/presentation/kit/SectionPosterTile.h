#pragma once
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;
class TextFit;

// What one entry of the favourites or continue-watching screens shows.
struct PosterTileData {
    QString imageUrl;
    QString title;
    // Position and duration in seconds, for a continue-watching entry's progress bar.
    std::optional<std::pair<double, double>> progress;

    bool operator==(const PosterTileData &) const = default;
};

// How the favourites and continue-watching screens draw their entries: a poster tile (picture
// covering it, a spinner while it loads, the section icon when it fails, a caption over the
// bottom edge, a tinted border when selected, the focus ring, glow and a play badge when focused)
// and the favourites' channel row.
class SectionPosterTile final {
public:
    enum class Picture { shown, loading, failed };
    struct Look {
        bool selected = false;
        qreal focus = 0; // 0 plain to 1 focused
        char32_t icon = 0;
        Picture picture = Picture::failed;
        qreal spinnerTurn = 0; // 0 to 1
        bool rtl = false;
    };

    // `picture` is already scaled to cover `box` (or null). Titles are fitted through `fits` when
    // given (a view paints every frame of a fade), afresh otherwise.
    static void paintPoster(QPainter &p, const QRectF &box, const PosterTileData &data, const QPixmap &picture,
                            const Look &look, TextFit *fits = nullptr);
    static void paintChannelRow(QPainter &p, const QRectF &box, const QString &name, const Look &look);
    // The watched share of a progress bar: position over duration, held to 0 to 1.
    static qreal watchedFraction(double position, double duration);
};
