#pragma once
#include <QString>
#include <QWidget>

// The current subtitle line over the picture: centred at the bottom, white 32 px text of normal
// weight with a line height of 1.4 on a 0xAA000000 background, 16 px from the sides and 24 px
// from the bottom. Takes no input.
class PlayerSubtitleOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit PlayerSubtitleOverlay(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // Extra room kept free under the text (the player's controls while they show).
    void setBottomInset(int inset);
    int bottomInset() const { return m_bottomInset; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_bottomInset = 0;
};
