#pragma once
#include <QGradientStops>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// The backend's picture behind the pairing and lock screens: its address asked of the backend,
// the picture covering the view (centred, cropped) over the plain background, under a top-down
// shade each screen chooses. Lies beneath the screen's other widgets and takes no input.
class BackendBackgroundView final : public QWidget {
    Q_OBJECT
public:
    // `shade` runs from the top (0) to the bottom (1).
    explicit BackendBackgroundView(QGradientStops shade, QWidget *parent);

    // Asks for the address, then loads the picture. `stillWanted`, when given, is asked once the
    // address has come: false drops it (the screen has been taken away meanwhile).
    void load(std::function<bool()> stillWanted = {});

    std::optional<QString> address() const { return m_address; }
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> fetch(std::function<bool()> stillWanted);

    QGradientStops m_shade;
    std::optional<QString> m_address;
    QPixmap m_picture;
    // The picture scaled to the view, kept until the size changes.
    QPixmap m_scaled;
};
