/*
 * Builds a catalogue's grid side as a StatusView that holds the poster TileView as its content and
 * a custom empty view. refresh() picks which body shows: the spinner, the grid or the empty view.
 * The owner fills the grid, sets loading and the empty text, and must call refresh() after the
 * tiles change, because nothing here watches the grid's count.
 */
#include "presentation/screens/vod/VodGridPanel.h"

#include "presentation/kit/PosterDelegate.h"
#include "presentation/kit/StatusView.h"
#include "presentation/kit/TileView.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QLabel>
#include <QVBoxLayout>

VodGridPanel::VodGridPanel(int columns, char32_t fallbackIcon, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new StatusView(this);
    layout->addWidget(m_body);

    m_grid = new TileView(PosterDelegate::layout(columns), ScrollRule::centre, TileFade::Style{130, true, true}, m_body);
    m_grid->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_grid->setDelegate(std::make_unique<PosterDelegate>(fallbackIcon));
    m_body->setContent(m_grid);

    // The catalogues' own empty look: the large fallback icon over the text, both in grey.
    auto *empty = new QWidget(m_body);
    auto *column = new QVBoxLayout(empty);
    column->addStretch(1);
    auto *icon = new QLabel(empty);
    // The icon is rendered once, at 72 px in the hint grey, using the device pixel ratio the panel
    // has when it is built.
    icon->setPixmap(FaIcon::pixmap(fallbackIcon, FaIcon::Style::Solid, kEmptyIcon, MyThemApp::hint(),
                                   devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(kEmptyGap);
    m_emptyText = new QLabel(empty);
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(MyThemApp::font(15));
    QPalette pal = m_emptyText->palette();
    pal.setColor(QPalette::WindowText, MyThemApp::hint());
    m_emptyText->setPalette(pal);
    column->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_body->setEmptyView(empty);
    // Sets the first phase: the panel is not loading and its grid is empty, so it opens on the
    // empty view.
    refresh();
}

// The cast holds because the constructor installed a PosterDelegate; giving the grid a delegate of
// another type would break it.
PosterDelegate *VodGridPanel::posters() const { return static_cast<PosterDelegate *>(m_grid->delegate()); }

void VodGridPanel::setLoading(bool loading)
{
    m_loading = loading;
    refresh();
}

void VodGridPanel::setEmptyText(const QString &text) { m_emptyText->setText(text); }

QString VodGridPanel::emptyText() const { return m_emptyText->text(); }

void VodGridPanel::refresh()
{
    using Phase = StatusView::Phase;
    // Loading wins, so a grid that still holds old tiles shows the spinner while loading.
    // Otherwise one tile or more shows the grid, and zero tiles show the empty view.
    m_body->setPhase(m_loading ? Phase::Loading : m_grid->count() > 0 ? Phase::Content : Phase::Empty);
}

QString VodGridPanel::bodyShown() const
{
    switch (m_body->phase()) {
    case StatusView::Phase::Loading: return QStringLiteral("spinner");
    case StatusView::Phase::Content: return QStringLiteral("grid");
    default: return QStringLiteral("empty");
    }
}
