#pragma once
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QVariantAnimation;

// The slowly changing full-window backdrop of the movie and series details: the pictures at the
// given addresses in turn, one every 5 s, cross-fading over 3 s, under a dark vertical gradient.
// An empty list shows nothing and never changes; a picture that cannot be loaded leaves its turn
// empty (the gradient stays) and the rotation goes on.
class CardMovieImagesBackground final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 5000;
    static constexpr int kFadeMs = 3000;

    explicit CardMovieImagesBackground(const QStringList &images = {}, QWidget *parent = nullptr);

    void setImages(const QStringList &images);
    QStringList images() const { return m_images; }
    bool isNotEmpty() const { return !m_images.isEmpty(); }
    int currentIndex() const { return m_index; }
    // The picture of the current turn; null while loading or when it failed.
    QPixmap currentPicture() const;

    // Tests run the rotation faster.
    void setTimings(int intervalMs, int fadeMs);

    QSize sizeHint() const override;

Q_SIGNALS:
    void indexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void advance();
    void loadPicture(const QString &address);
    QPixmap covering(const QPixmap &picture) const;

    QStringList m_images;
    int m_index = 0;
    int m_previous = -1;
    qreal m_fade = 1; // 0 old picture only, 1 new picture only
    QTimer m_timer;
    QVariantAnimation *m_animation = nullptr;
    QHash<QString, QPixmap> m_pictures; // loaded (null: failed)
    mutable QHash<qint64, QPixmap> m_covered; // per picture, at the current size
    mutable QSize m_coveredSize;
};
