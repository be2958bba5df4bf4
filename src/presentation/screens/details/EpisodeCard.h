#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class DetailsPicture;

// One episode card of the series page, 150 px wide: the picture (150 × 100), "E" with the
// episode's position, and its title in at most two lines. The selected card has a half-clear red
// edge; while the episode cards hold the remote's focus, the selected card gets a bright red edge
// with a glow.
class EpisodeCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 180;
    static constexpr int kPictureHeight = 100;

    EpisodeCard(int position, QString title, QString picture, QWidget *parent = nullptr);

    int position() const { return m_position; }
    QString numberText() const;
    QString title() const { return m_title; }
    void setLook(bool selected, bool focused);
    bool isSelected() const { return m_selected; }
    bool isFocused() const { return m_focused; }
    DetailsPicture *picture() const { return m_picture; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    QSize sizeHint() const override { return QSize(kWidth, kHeight); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_position;
    QString m_title;
    bool m_selected = false;
    bool m_focused = false;
    DetailsPicture *m_picture = nullptr;
    std::function<void()> m_onTap;
};
