#pragma once
#include "presentation/theme/FaIcon.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

// One rounded pill of the kid home's header: a leading mark (a picture in a small circle, an
// icon, or a character such as the cake) and a bold one-line text, on a fill with a soft shadow.
// A picture that is loading, missing or fails to load shows the icon instead.
class WelcomePill final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kShadowRoom = 6;
    static constexpr int kPadding = 12;
    static constexpr int kMark = 28;
    static constexpr int kGap = 8;
    static constexpr int kTextPixelSize = 15;

    explicit WelcomePill(QWidget *parent = nullptr);

    void setFill(const QColor &fill);
    QColor fill() const { return m_fill; }
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setContentColor(const QColor &color);
    QColor contentColor() const { return m_content; }
    // The icon in `color` (the text keeps its own colour).
    void setIcon(char32_t codePoint, FaIcon::Style style, const QColor &color);
    char32_t icon() const { return m_icon; }
    // A picture in a circle in place of the icon; an empty address shows the icon.
    void setPictureUrl(const QUrl &url);
    QUrl pictureUrl() const { return m_pictureUrl; }
    bool showsPicture() const { return !m_picture.isNull(); }
    // A character in place of the icon and the picture.
    void setMarkText(const QString &text);
    QString markText() const { return m_markText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QCoro::Task<> fetch(QPointer<WelcomePill> self, QUrl url);
    QFont textFont() const;

    QColor m_fill = Qt::white;
    QColor m_content;
    QString m_text;
    char32_t m_icon = 0;
    FaIcon::Style m_iconStyle = FaIcon::Style::Solid;
    QColor m_iconColor;
    QUrl m_pictureUrl;
    QPixmap m_picture;
    QString m_markText;
};
