#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class ArcSpinner;
class DetailsBackArrow;
class QLabel;

// What a details page shows while its details load: the dark background, the back arrow with the
// title beside it at the top, and a red spinner over the "loading" text in the middle.
class DetailsLoadingView final : public QWidget {
    Q_OBJECT
public:
    DetailsLoadingView(QString title, std::function<void()> onBack, QWidget *parent = nullptr);

    void retranslate();
    DetailsBackArrow *backArrow() const { return m_back; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *loadingLabel() const { return m_loading; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DetailsBackArrow *m_back = nullptr;
    QLabel *m_title = nullptr;
    ArcSpinner *m_spinner = nullptr;
    QLabel *m_loading = nullptr;
};
