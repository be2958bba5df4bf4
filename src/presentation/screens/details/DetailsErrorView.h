#pragma once
#include <QWidget>
#include <functional>

class DetailsBackArrow;
class DetailsErrorButton;
class QLabel;

// What a details page shows when its details could not be loaded: the dark background with the
// back arrow, and in the middle a faint badge with an exclamation mark, the message and its hint,
// and the "go back" and "try again" buttons. The page says which of them the remote lights.
class DetailsErrorView final : public QWidget {
    Q_OBJECT
public:
    DetailsErrorView(std::function<void()> onBack, std::function<void()> onRetry, QWidget *parent = nullptr);

    void retranslate();
    // The lit button (DetailsStatusFocus::kGoBack or kTryAgain), or none.
    void setFocusedButton(int button);
    DetailsBackArrow *backArrow() const { return m_back; }
    DetailsErrorButton *goBackButton() const { return m_goBack; }
    DetailsErrorButton *tryAgainButton() const { return m_tryAgain; }
    QLabel *messageLabel() const { return m_message; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DetailsBackArrow *m_back = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_hint = nullptr;
    DetailsErrorButton *m_goBack = nullptr;
    DetailsErrorButton *m_tryAgain = nullptr;
};
