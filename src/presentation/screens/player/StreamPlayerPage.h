#pragma once
#include <QPointer>
#include <QWidget>

class AppVideoController;
class AppVideoView;

// The plain embedded player of the live catalogue: without a controller the centred grey
// "select_a_player" text; with one, black filling the space and the controller's picture in its
// middle (the space's width ÷ height as fallback ratio). No overlay; it acts on no key or tap.
class StreamPlayerPage final : public QWidget {
    Q_OBJECT
public:
    explicit StreamPlayerPage(AppVideoController *controller, QWidget *parent = nullptr);

    void setController(AppVideoController *controller);
    AppVideoController *controller() const { return m_controller; }
    AppVideoView *videoView() const { return m_view; }
    QString placeholderText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    double spaceRatio() const;

    QPointer<AppVideoController> m_controller;
    AppVideoView *m_view = nullptr;
};
