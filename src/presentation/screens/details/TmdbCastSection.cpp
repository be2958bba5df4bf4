/*
 * Shows a title's rating, genres, overview text and a horizontal strip of cast members, taken from
 * optional credits. Each setCredits call rebuilds everything: rebuild deletes the previous body
 * widget and every part inside it, resets all pointers, then builds only the blocks whose data is
 * present, or hides the section. After building, it translates the headings, aligns the texts and
 * elides the genres line. The event filter on the genres label re-elides it on every resize,
 * always from the full joined text kept in m_genresText.
 */
#include "presentation/screens/details/TmdbCastSection.h"

#include "helpers/Translator.h"
#include "presentation/screens/details/DetailsHeading.h"
#include "presentation/screens/details/TmdbCastMemberView.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/screens/details/DetailsScrollArea.h"
#include <QScrollArea>
#include "presentation/widgets/PlainLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QVBoxLayout>

namespace {
constexpr char32_t kStar = 0xf005;
}

TmdbCastSection::TmdbCastSection(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Hidden until setCredits brings credits with something to show.
    setVisible(false);
}

// Fixed notation with precision 1 always gives one decimal, so 8 becomes "8.0".
QString TmdbCastSection::ratingText(double voteAverage) { return QString::number(voteAverage, 'f', 1); }

QList<TmdbCastMemberView *> TmdbCastSection::members() const
{
    // When no cast block was built, or its strip is missing, there are no members to list.
    if (!m_castList || !m_castList->widget()) return {};
    // Only the strip's direct children are returned, which are the member views added in rebuild.
    return m_castList->widget()->findChildren<TmdbCastMemberView *>(QString(), Qt::FindDirectChildrenOnly);
}

void TmdbCastSection::setCredits(const std::optional<TmdbCredits> &credits)
{
    m_credits = credits;
    rebuild();
}

void TmdbCastSection::rebuild()
{
    // Deleting the body deletes every widget built last time, so every pointer into it is reset
    // below to keep them from dangling; on the first call m_body is null and the delete does
    // nothing.
    delete m_body;
    m_body = nullptr;
    m_ratingLine = m_overviewBlock = m_castBlock = nullptr;
    m_rating = m_genres = m_overview = m_overviewHeading = m_castHeading = nullptr;
    m_castList = nullptr;
    // Without credits, or with credits the model reports as empty, the section hides and keeps no
    // body.
    if (!m_credits || m_credits->isEmpty()) {
        setVisible(false);
        return;
    }
    const TmdbCredits &c = *m_credits;
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The rating line is built when there is a rating, genres or both.
    if (c.voteAverage || !c.genres.isEmpty()) {
        m_ratingLine = new QWidget(m_body);
        auto *line = new QHBoxLayout(m_ratingLine);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        if (c.voteAverage) {
            auto *star = new QLabel(m_ratingLine);
            star->setPixmap(FaIcon::pixmap(kStar, FaIcon::Style::Solid, 16, MyThemApp::warning(), devicePixelRatioF()));
            line->addWidget(star);
            line->addSpacing(6);
            m_rating = plainTextLabel(MyThemApp::font(16, QFont::Bold), Qt::white, m_ratingLine);
            m_rating->setText(ratingText(*c.voteAverage));
            line->addWidget(m_rating);
            // The gap between the rating and the genres appears only when both are shown.
            if (!c.genres.isEmpty()) line->addSpacing(14);
        }
        if (!c.genres.isEmpty()) {
            // The genres are joined with a bullet, e.g. "Drama • Crime"; the full string is kept
            // so that each later elision starts from it.
            m_genresText = QStringList(c.genres).join(QStringLiteral(" \u2022 "));
            m_genres = plainTextLabel(MyThemApp::font(15), MyThemApp::muted(), m_ratingLine);
            // An ignored horizontal policy lets the label shrink below its text, so the row sets
            // its width and elideGenres fits the text to it.
            m_genres->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            m_genres->installEventFilter(this);
            line->addWidget(m_genres, 1);
        } else {
            // Without genres, the stretch keeps the star and rating packed at the start of the
            // line.
            line->addStretch(1);
        }
        column->addWidget(m_ratingLine);
        column->addSpacing(16);
    }
    // An overview that is present but empty builds no block.
    if (c.overview && !c.overview->isEmpty()) {
        m_overviewBlock = new QWidget(m_body);
        auto *block = new QVBoxLayout(m_overviewBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(8);
        m_overviewHeading = detailsHeading(m_overviewBlock);
        block->addWidget(m_overviewHeading);
        m_overview = detailsParagraph(m_overviewBlock);
        m_overview->setText(*c.overview);
        block->addWidget(m_overview);
        column->addWidget(m_overviewBlock);
        column->addSpacing(20);
    }
    if (!c.cast.isEmpty()) {
        m_castBlock = new QWidget(m_body);
        auto *block = new QVBoxLayout(m_castBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(10);
        m_castHeading = detailsHeading(m_castBlock);
        block->addWidget(m_castHeading);
        m_castList = detailsScrollArea(m_castBlock);
        m_castList->setFixedHeight(kListHeight);
        // The strip is created without a parent; setWidget below hands it to the scroll area.
        auto *strip = new QWidget;
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kMemberGap);
        // One view per cast member, in list order; the trailing stretch keeps them packed at the
        // start when they don't fill the width.
        for (const TmdbCastMember &m : c.cast) row->addWidget(new TmdbCastMemberView(m, strip));
        row->addStretch(1);
        m_castList->setWidget(strip);
        block->addWidget(m_castList);
        column->addWidget(m_castBlock);
        column->addSpacing(24);
    }
    // layout() is the column made in the constructor, which holds only the body.
    layout()->addWidget(m_body);
    // The headings are created fresh on each rebuild, so they get their translated text here.
    retranslate();
    m_body->show();
    setVisible(true);
    alignTexts();
    // Until layout runs, the label may have zero width; elideGenres then shows the full text, and
    // the resize filter cuts it once the row gives the label a width.
    elideGenres();
}

void TmdbCastSection::retranslate()
{
    // Each heading is set only when its block was built in the last rebuild.
    if (m_overviewHeading) setHeadingText(m_overviewHeading, i18n::tr(QStringLiteral("tmdb_overview")));
    if (m_castHeading) setHeadingText(m_castHeading, i18n::tr(QStringLiteral("cast")));
}

void TmdbCastSection::alignTexts()
{
    alignToStart(m_genres, Qt::AlignVCenter);
    alignToStart(m_overview);
}

void TmdbCastSection::elideGenres()
{
    if (!m_genres) return;
    // A zero or negative width leaves the text whole instead of eliding it to nothing.
    const int w = std::max(0, m_genres->width());
    m_genres->setText(w > 0 ? QFontMetrics(m_genres->font()).elidedText(m_genresText, Qt::ElideRight, w) : m_genresText);
}

bool TmdbCastSection::eventFilter(QObject *watched, QEvent *event)
{
    // The genres line is cut to the width its row gives it.
    if (watched == m_genres && event->type() == QEvent::Resize) elideGenres();
    // The event is passed on, so the label still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
