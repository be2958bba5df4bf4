#pragma once
#include "presentation/theme/FaIcon.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class CardTallButton;
class KidFloatyLogo;
class QHBoxLayout;
class QLabel;

// The header row of the settings screen, the TV hub and the child's activity screens: an optional
// back pill, the screen's identity (icon and title, or a view of the screen's own), optional
// trailing actions and the bobbing logo. It handles no keys: the screen keeps the back pill's
// focus, passes it in, and runs the same back step from its own key handler.
class KidScreenAppBar final : public QWidget {
    Q_OBJECT
public:
    explicit KidScreenAppBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setIcon(char32_t codePoint, FaIcon::Style style = FaIcon::Style::Solid);
    void setOnBack(std::function<void()> onBack);
    void setBackFocused(bool focused);
    // Shown in place of the icon and the title; the bar takes ownership. nullptr removes it.
    void setIdentity(QWidget *identity);
    // Nothing gives the arrow pointing backwards for the text direction.
    void setBackIcon(std::optional<char32_t> codePoint, FaIcon::Style style = FaIcon::Style::Solid);
    void setShowBack(bool show);
    // Trailing views before the logo, in their order; the bar takes ownership. Empty removes them.
    void setActions(const QList<QWidget *> &actions);

    CardTallButton *backButton() const { return m_back; }
    QWidget *identity() const { return m_identity; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *iconLabel() const { return m_iconLabel; }
    KidFloatyLogo *logo() const { return m_logo; }
    // The icon the back pill shows now.
    char32_t backIconShown() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    QString m_title;
    char32_t m_icon = 0;
    FaIcon::Style m_iconStyle = FaIcon::Style::Solid;
    std::optional<char32_t> m_backIcon;
    FaIcon::Style m_backIconStyle = FaIcon::Style::Solid;
    bool m_showBack = true;

    QHBoxLayout *m_row = nullptr;
    CardTallButton *m_back = nullptr;
    QWidget *m_backGap = nullptr;
    QLabel *m_iconLabel = nullptr;
    QWidget *m_titleGap = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPointer<QWidget> m_identity;
    QWidget *m_actionsBox = nullptr;
    QHBoxLayout *m_actionsRow = nullptr;
    QWidget *m_actionsGap = nullptr;
    KidFloatyLogo *m_logo = nullptr;
};
