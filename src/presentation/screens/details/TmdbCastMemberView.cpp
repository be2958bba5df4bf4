/*
 * Builds one cast member's tile: a fixed-width column with a round photo over a bold name and a
 * muted character line. Each label is cut to a single line with an ellipsis whenever the tile is
 * resized. The full texts are kept in fields, so each resize elides from the whole string and
 * never from an already shortened one.
 */
#include "presentation/screens/details/TmdbCastMemberView.h"

#include "presentation/screens/details/DetailsPicture.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PlainLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr char32_t kPerson = 0xf007;
}

TmdbCastMemberView::TmdbCastMemberView(const TmdbCastMember &member, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_photo = new DetailsPicture(QSize(kPhoto, kPhoto), 0, kPerson, this);
    m_photo->setRound(true);
    m_photo->setFill(MyThemApp::card(), MyThemApp::whiteAt(0.45));
    m_photo->setAddress(member.photoUrl.value_or(QString()));
    column->addWidget(m_photo, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    m_fullName = member.name;
    m_name = plainTextLabel(MyThemApp::font(12, QFont::DemiBold), Qt::white, this);
    m_name->setAlignment(Qt::AlignCenter);
    column->addWidget(m_name);
    m_fullCharacter = member.character.value_or(QString());
    m_character = plainTextLabel(MyThemApp::font(11), MyThemApp::muted(), this);
    m_character->setAlignment(Qt::AlignCenter);
    // The character label is hidden when there is no character, so no blank line is left under the
    // name.
    m_character->setVisible(!m_fullCharacter.isEmpty());
    column->addWidget(m_character);
    column->addStretch(1);
    // Starts with the full texts; resizeEvent replaces them with versions elided to the tile's
    // width.
    m_name->setText(m_fullName);
    m_character->setText(m_fullCharacter);
}

void TmdbCastMemberView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // One line each, cut with an ellipsis.
    m_name->setText(QFontMetrics(m_name->font()).elidedText(m_fullName, Qt::ElideRight, width()));
    // Both labels elide to the widget's own width, which the constructor fixes at kWidth, so a
    // long name like a three-word name ends in "…" rather than wrapping.
    m_character->setText(QFontMetrics(m_character->font()).elidedText(m_fullCharacter, Qt::ElideRight, width()));
}
