#pragma once
#include "repository/models/TmdbCastMember.h"

#include <QWidget>

class DetailsPicture;
class QLabel;

// One member of the cast list: a round photo (a person icon without one, or when it fails), the
// name and, when there is one, the character, in a column 90 px wide.
class TmdbCastMemberView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 90;
    static constexpr int kPhoto = 90;

    explicit TmdbCastMemberView(const TmdbCastMember &member, QWidget *parent = nullptr);

    DetailsPicture *photo() const { return m_photo; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *characterLabel() const { return m_character; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DetailsPicture *m_photo = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_character = nullptr;
    QString m_fullName;
    QString m_fullCharacter;
};
