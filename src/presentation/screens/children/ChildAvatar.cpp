/*
 * Builds one child's tile for child selection: a KidAvatarTile, and for a child with a PIN a lock
 * glyph below it, stacked in an inner column. The column sits inside a KidTapEffect that runs the
 * tap action. The widget fixes its own size from the layout's size hint at construction. Focus is
 * forwarded to the tile, which holds it.
 */
#include "presentation/screens/children/ChildAvatar.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidAvatarTile.h"
#include "presentation/widgets/KidTapEffect.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Vertical gap between the avatar tile and the lock below it.
constexpr int kLockGap = 4;
} // namespace

ChildAvatar::ChildAvatar(const FamilyMember &child, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_childId(child.id)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *inner = new QWidget;
    inner->setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kLockGap);

    // A child without an avatar address gets an empty URL.
    const QUrl picture = child.avatarUrl ? QUrl(*child.avatarUrl) : QUrl();
    // The tile takes taps on its own column; the wrapper below takes those around it (the lock).
    m_tile = new KidAvatarTile(child.name, onTap, picture, kChildIcon, FaIcon::Style::Solid, false, kCircle,
                               Qt::KeepAspectRatioByExpanding);
    column->addWidget(m_tile, 0, Qt::AlignHCenter);
    if (child.hasPin) {
        m_lock = new QLabel;
        // Plain text so the icon glyph is always shown as text and never read as markup.
        m_lock->setTextFormat(Qt::PlainText);
        m_lock->setFont(FaIcon::font(FaIcon::Style::Solid, kLockSize));
        m_lock->setText(FaIcon::text(kLockIcon));
        QPalette p = m_lock->palette();
        p.setColor(QPalette::WindowText, MyThemApp::secondary());
        m_lock->setPalette(p);
        m_lock->setAlignment(Qt::AlignCenter);
        column->addWidget(m_lock, 0, Qt::AlignHCenter);
    }

    auto *tap = new KidTapEffect(inner, std::move(onTap));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tap);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Fixed at the hint taken here; content changed later does not resize the widget.
    setFixedSize(layout->sizeHint());
}

void ChildAvatar::setFocused(bool focused) { m_tile->setFocused(focused); }

bool ChildAvatar::isFocused() const { return m_tile->isFocused(); }

QRect ChildAvatar::columnRect() const
{
    // The tile's box is centred in this view, with its glow room on both sides and above.
    const QRect tileColumn = m_tile->columnRect();
    // Example: view width 150, tile width 130 and column x 10 give (150 - 130) / 2 + 10 = 20.
    const int x = (width() - m_tile->width()) / 2 + tileColumn.x();
    // Reaches to the bottom of this view so that the lock, when shown, is inside the column.
    return QRect(x, tileColumn.y(), tileColumn.width(), height() - tileColumn.y());
}
