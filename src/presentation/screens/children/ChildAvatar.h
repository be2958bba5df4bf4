#pragma once
#include "repository/models/FamilyMember.h"

#include <QWidget>
#include <functional>

class KidAvatarTile;
class QLabel;

// The tile of one child in child selection: the avatar circle with the child's name and, for a
// child with a PIN, a small lock below. A tap anywhere on it runs the action; it never takes key
// focus (the screen keeps the focus position and says which tile is focused).
class ChildAvatar final : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kChildIcon = 0xf1ae;
    static constexpr char32_t kLockIcon = 0xf023;
    static constexpr int kCircle = 110;
    static constexpr int kLockSize = 12;

    ChildAvatar(const FamilyMember &child, std::function<void()> onTap, QWidget *parent = nullptr);

    qint64 childId() const { return m_childId; }
    void setFocused(bool focused);
    bool isFocused() const;
    bool showsLock() const { return m_lock != nullptr; }
    KidAvatarTile *tile() const { return m_tile; }
    // The drawn column (circle, name, lock) in this view's coordinates; the rest of the box is room
    // for the focus glow.
    QRect columnRect() const;

private:
    qint64 m_childId = 0;
    KidAvatarTile *m_tile = nullptr;
    QLabel *m_lock = nullptr;
};
