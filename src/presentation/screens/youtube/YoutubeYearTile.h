#pragma once
#include <QWidget>

// One year of a channel's videos: a white circle with a red border, thicker and glowing when
// focused, holding the year's digits in bold red, always left to right. It draws only: the
// screen wraps it in KidTapEffect and keeps the focus.
class YoutubeYearTile final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 110;
    static constexpr int kGlowRoom = 14;

    explicit YoutubeYearTile(int year, QWidget *parent = nullptr);

    int year() const { return m_year; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    QRect circleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_year;
    bool m_focused = false;
};
