#pragma once
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class DriftingClouds;
class DriftingMascot;

// The animated sky behind the child screens: the sky picture, drifting clouds and the swinging
// mascot, with the screen's content on top. The decor is always laid out at the application
// window's size from this view's top-left corner, whatever area the background gets (clipped to
// it); the content fills the background's own area. Takes no input or focus of its own.
class KidAuthBackground final : public QWidget {
    Q_OBJECT
public:
    explicit KidAuthBackground(QWidget *child = nullptr, QWidget *parent = nullptr);

    // Replaces the content drawn on top (the old one is deleted).
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }

    static QString skyPath();
    // The size the decor is laid out at: the application window (see Units), or this view's own
    // top-level window when no application window is named.
    QSize decorSize() const;

    DriftingClouds *clouds() const { return m_clouds; }
    DriftingMascot *mascot() const { return m_mascot; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layoutLayers();

    DriftingClouds *m_clouds = nullptr;
    DriftingMascot *m_mascot = nullptr;
    QPointer<QWidget> m_child;
    QPixmap m_sky;
};
