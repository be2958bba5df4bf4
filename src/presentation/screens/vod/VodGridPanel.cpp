#include "presentation/screens/vod/VodGridPanel.h"

#include "presentation/kit/PosterDelegate.h"
#include "presentation/kit/TileView.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

VodGridPanel::VodGridPanel(int columns, char32_t fallbackIcon, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new QStackedWidget(this);
    layout->addWidget(m_body);

    m_spinner = new ArcSpinner({MyThemApp::progress(), 4, 40, 1100}, m_body);
    m_body->addWidget(m_spinner);

    m_grid = new TileView(PosterDelegate::layout(columns), ScrollRule::centre, TileFade::Style{130, true, true}, m_body);
    m_grid->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_grid->setDelegate(std::make_unique<PosterDelegate>(fallbackIcon));
    m_body->addWidget(m_grid);

    m_empty = new QWidget(m_body);
    auto *column = new QVBoxLayout(m_empty);
    column->addStretch(1);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(FaIcon::pixmap(fallbackIcon, FaIcon::Style::Solid, kEmptyIcon, MyThemApp::vodEmptyText(),
                                   devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(kEmptyGap);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(MyThemApp::font(15));
    QPalette pal = m_emptyText->palette();
    pal.setColor(QPalette::WindowText, MyThemApp::vodEmptyText());
    m_emptyText->setPalette(pal);
    column->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_body->addWidget(m_empty);
    refresh();
}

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
    if (m_loading) m_body->setCurrentWidget(m_spinner);
    else if (m_grid->count() > 0) m_body->setCurrentWidget(m_grid);
    else m_body->setCurrentWidget(m_empty);
}

QString VodGridPanel::bodyShown() const
{
    if (m_body->currentWidget() == m_spinner) return QStringLiteral("spinner");
    if (m_body->currentWidget() == m_grid) return QStringLiteral("grid");
    return QStringLiteral("empty");
}
