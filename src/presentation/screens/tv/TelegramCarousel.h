#pragma once
#include "presentation/kit/FocusLevel.h"
#include "repository/models/TelegramPost.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QVariantAnimation;

// The TV hub's carousel: one post's picture fitted inside a rounded frame with its title near the
// bottom, or the placeholder picture while there is no post. A new picture cross-fades in over
// 500 ms; the frame turns white with the glow while lit, over 200 ms. It draws only; the hub
// keeps the shown post and the lit state.
class TelegramCarousel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kFadeMs = 500;
    static constexpr int kFocusMs = 200;

    explicit TelegramCarousel(QWidget *parent = nullptr);

    void setPost(std::optional<TelegramPost> post);
    const std::optional<TelegramPost> &post() const { return m_post; }
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // Nothing makes a tap do nothing.
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    // What the picture shows: the post's id, or "placeholder".
    QString pictureKey() const { return m_key; }
    bool showsPhoto() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCoro::Task<> loadPhoto(QString key, QString url);
    void showPicture(const QString &key, const QPixmap &picture);
    void drawFitted(QPainter &p, const QRectF &area, const QPixmap &picture, qreal opacity) const;

    std::optional<TelegramPost> m_post;
    bool m_focused = false;
    FocusLevel m_focusLook{this, kFocusMs, QEasingCurve::Linear};
    qreal m_fade = 1;
    QString m_key = QStringLiteral("placeholder");
    QPixmap m_picture;  // null: the placeholder
    QPixmap m_previous; // fading out
    bool m_previousPlaceholder = false;
    bool m_pressed = false;
    std::function<void()> m_onTap;
    mutable QHash<QString, QPixmap> m_fitted;
    QVariantAnimation *m_fadeAnimation = nullptr;
};
