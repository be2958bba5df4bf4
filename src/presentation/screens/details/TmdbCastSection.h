#pragma once
#include "repository/models/TmdbCredits.h"

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class TmdbCastMemberView;

// The rating, genres, overview and cast of a title on the details pages, from the backend's cast
// lookup. Nothing at all (hidden, no size) without credits or when they hold neither cast nor an
// overview, even with a rating or genres.
class TmdbCastSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListHeight = 150;
    static constexpr int kMemberGap = 12;

    explicit TmdbCastSection(QWidget *parent = nullptr);

    void setCredits(const std::optional<TmdbCredits> &credits);
    const std::optional<TmdbCredits> &credits() const { return m_credits; }
    void retranslate();
    // Puts the texts on the start side of the page's direction.
    void alignTexts();

    // The parts as shown, for checks (null when that part is not built).
    QLabel *ratingLabel() const { return m_rating; }
    QLabel *genresLabel() const { return m_genres; }
    QLabel *overviewLabel() const { return m_overview; }
    QList<TmdbCastMemberView *> members() const;
    // The rating with exactly one decimal.
    static QString ratingText(double voteAverage);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void elideGenres();

    std::optional<TmdbCredits> m_credits;
    QWidget *m_body = nullptr;
    QWidget *m_ratingLine = nullptr;
    QLabel *m_rating = nullptr;
    QLabel *m_genres = nullptr;
    QString m_genresText;
    QWidget *m_overviewBlock = nullptr;
    QLabel *m_overviewHeading = nullptr;
    QLabel *m_overview = nullptr;
    QWidget *m_castBlock = nullptr;
    QLabel *m_castHeading = nullptr;
    QScrollArea *m_castList = nullptr;
};
