#pragma once
#include <QColor>
#include <QFont>
#include <QWidget>

// A wrapping text of at most `maxLines` lines, the last one cut with an ellipsis when more is
// left: the channel's description.
class YoutubeClampedText final : public QWidget {
    Q_OBJECT
public:
    YoutubeClampedText(const QString &text, int maxLines, const QFont &font, const QColor &colour,
                       QWidget *parent = nullptr);

    QString text() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    int m_maxLines;
    QFont m_font;
    QColor m_colour;
};
