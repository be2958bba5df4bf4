/*
 * Lays out one row: back pill and gap, icon, gap, title, stretch, actions box and gap, then the
 * logo. Setters store state and call refresh, which sets visibility, the back icon and the title
 * content. setActions and setIdentity change the row directly. An identity widget goes in before
 * the icon and hides the icon, title gap and title. A layout direction change also refreshes, so
 * the default back arrow turns with the text direction.
 */
#include "presentation/widgets/KidScreenAppBar.h"

#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AppBarRow.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/KidFloatyLogo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// The two default back icons; backIconShown picks one by layout direction.
constexpr char32_t kArrowLeft = 0xf060;
constexpr char32_t kArrowRight = 0xf061;
// One value serves as the title's font size, the icon label's square and the icon pixmap's size,
// so the three stay matched.
constexpr int kTitleSize = 20;
constexpr int kLogoHeight = 64;
} // namespace

KidScreenAppBar::KidScreenAppBar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Takes the full width at its hint's height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(24, 12, 24, 12);
    m_row->setSpacing(0);

    m_back = new CardTallButton(this);
    m_back->setCompact(true);
    m_back->setFaceHeight(44);
    m_back->setFontSize(16);
    m_row->addWidget(m_back, 0, Qt::AlignVCenter);
    // Gaps are their own widgets with no layout spacing, so each one hides with the item it
    // follows.
    m_backGap = AppBarRow::gap(16, this);
    m_row->addWidget(m_backGap);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(kTitleSize, kTitleSize);
    m_row->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    m_titleGap = AppBarRow::gap(10, this);
    m_row->addWidget(m_titleGap);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont f = MyThemApp::font(kTitleSize, QFont::Bold);
    m_titleLabel->setFont(f);
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, MyThemApp::secondary());
    m_titleLabel->setPalette(pal);
    m_row->addWidget(m_titleLabel, 0, Qt::AlignVCenter);

    m_row->addStretch(1);

    m_actionsBox = new QWidget(this);
    m_actionsRow = new QHBoxLayout(m_actionsBox);
    m_actionsRow->setContentsMargins(0, 0, 0, 0);
    m_actionsRow->setSpacing(0);
    m_row->addWidget(m_actionsBox, 0, Qt::AlignVCenter);
    m_actionsGap = AppBarRow::gap(12, this);
    m_row->addWidget(m_actionsGap);
    // The actions and their gap stay hidden until setActions gets a non-empty list.
    m_actionsBox->hide();
    m_actionsGap->hide();

    m_logo = new KidFloatyLogo(kLogoHeight, this);
    m_row->addWidget(m_logo, 0, Qt::AlignVCenter);

    // Applies the initial state: back pill shown, default arrow, no identity, no icon.
    refresh();
}

void KidScreenAppBar::setTitle(const QString &title)
{
    m_title = title;
    refresh();
}

void KidScreenAppBar::setIcon(char32_t codePoint, FaIcon::Style style)
{
    m_icon = codePoint;
    m_iconStyle = style;
    refresh();
}

// The bar only passes the callback to the pill; it runs nothing itself.
void KidScreenAppBar::setOnBack(std::function<void()> onBack) { m_back->setOnTap(std::move(onBack)); }

void KidScreenAppBar::setBackFocused(bool focused) { m_back->setFocused(focused); }

void KidScreenAppBar::setIdentity(QWidget *identity)
{
    // Setting the same widget again is a no-op, so the bar never deletes the widget it keeps.
    if (m_identity == identity) return;
    // m_identity is a QPointer, so a widget deleted elsewhere reads as null, and the next refresh
    // shows the icon and title again.
    if (m_identity) m_identity->deleteLater();
    m_identity = identity;
    if (identity) {
        // Sits where the icon is, before the flexible space.
        m_row->insertWidget(m_row->indexOf(m_iconLabel), identity, 0, Qt::AlignVCenter);
        identity->show();
    }
    refresh();
}

void KidScreenAppBar::setBackIcon(std::optional<char32_t> codePoint, FaIcon::Style style)
{
    m_backIcon = codePoint;
    m_backIconStyle = style;
    refresh();
}

void KidScreenAppBar::setShowBack(bool show)
{
    m_showBack = show;
    refresh();
}

void KidScreenAppBar::setActions(const QList<QWidget *> &actions)
{
    AppBarRow::replaceActions(m_actionsRow, m_actionsBox, actions);
    // An empty list hides the box and its gap, so no spacing is left before the logo.
    m_actionsBox->setVisible(!actions.isEmpty());
    m_actionsGap->setVisible(!actions.isEmpty());
}

char32_t KidScreenAppBar::backIconShown() const
{
    if (m_backIcon) return *m_backIcon;
    // With no chosen icon, right-to-left layouts get kArrowRight and all others kArrowLeft.
    return layoutDirection() == Qt::RightToLeft ? kArrowRight : kArrowLeft;
}

void KidScreenAppBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange) refresh();
    QWidget::changeEvent(event);
}

void KidScreenAppBar::refresh()
{
    m_back->setVisible(m_showBack);
    m_backGap->setVisible(m_showBack);
    // A chosen icon keeps its own style; the default arrow is always Solid.
    m_back->setIcon(backIconShown(), m_backIcon ? m_backIconStyle : FaIcon::Style::Solid);

    const bool own = !m_identity.isNull();
    m_iconLabel->setVisible(!own);
    m_titleGap->setVisible(!own);
    m_titleLabel->setVisible(!own);
    m_titleLabel->setText(m_title);
    // A zero code point means no icon, so the label is cleared.
    if (m_icon)
        m_iconLabel->setPixmap(FaIcon::pixmap(m_icon, m_iconStyle, kTitleSize, MyThemApp::secondary(), devicePixelRatioF()));
    else
        m_iconLabel->clear();
}
