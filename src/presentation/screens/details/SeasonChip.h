#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class DetailsPicture;

// One season chip of the series page, 36 px high: a small rounded picture and "Season n". The
// selected chip has a red edge and a bold red label; while the season chips hold the remote's
// focus, the selected chip is filled bright red with a glow and a bold white label instead.
class SeasonChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;

    SeasonChip(QString key, QString picture, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setLook(bool selected, bool focused);
    bool isSelected() const { return m_selected; }
    bool isFocused() const { return m_focused; }
    DetailsPicture *picture() const { return m_picture; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont labelFont() const;

    QString m_key;
    QString m_label;
    bool m_selected = false;
    bool m_focused = false;
    DetailsPicture *m_picture = nullptr;
    std::function<void()> m_onTap;
};
