#pragma once
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

#include <qcoro/qcorotask.h>

class KidTapEffect;

// A white picture circle over a one-line label, tapped anywhere in its column (circle, gap and
// label box). The picture comes from the network through NetworkImageLoader; without an address,
// or when it fails, the icon is shown. Takes no keyboard focus: `focused` is the screen's focus.
//
// The view's box is the column plus room above and at the sides for the circle's glow, which a
// widget cannot draw outside its box; columnRect() is the column itself (the tap area).
class KidAvatarTile final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 110;
    static constexpr int kLabelWidth = 130;
    static constexpr int kGap = 10;
    static constexpr int kLabelPixelSize = 15;
    static constexpr int kGlowRoom = 20;
    static constexpr QRgb kBorder = MyThemApp::kPrimary;
    static constexpr QRgb kFocusedBorder = MyThemApp::kFocusRing;
    static constexpr QRgb kIconColor = MyThemApp::kPrimary;
    static constexpr QRgb kLabelColor = MyThemApp::kSecondary;

    enum class PictureState {
        None,    // no address: the icon
        Loading, // waiting for the picture: the empty circle
        Loaded,  // the picture
        Failed,  // the address gave no picture: the icon
    };

    // `fit`: Qt::KeepAspectRatioByExpanding covers the circle (cropping), Qt::KeepAspectRatio
    // shows the whole picture inside it.
    KidAvatarTile(const QString &label, std::function<void()> onTap, const QUrl &imageUrl, char32_t icon,
                  FaIcon::Style iconStyle = FaIcon::Style::Solid, bool focused = false, int size = kDefaultSize,
                  Qt::AspectRatioMode fit = Qt::KeepAspectRatioByExpanding, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setOnTap(std::function<void()> onTap);
    void setImageUrl(const QUrl &imageUrl);
    QUrl imageUrl() const { return m_imageUrl; }
    void setIcon(char32_t icon, FaIcon::Style style = FaIcon::Style::Solid);
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }

    PictureState pictureState() const { return m_state; }
    // The label as drawn: cut with an ellipsis when wider than the label box.
    QString shownLabel() const;
    QFont labelFont() const;

    QRect columnRect() const;
    QRect circleRect() const;
    QRect labelRect() const;
    int borderWidth() const { return m_focused ? 6 : 4; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QCoro::Task<> fetchPicture(QPointer<KidAvatarTile> self, QUrl url);
    void showPicture(const QPixmap &pixmap);
    void relayout();
    QPixmap circlePicture();
    int labelHeight() const;
    int sideRoom() const;

    QString m_label;
    QUrl m_imageUrl;
    char32_t m_icon;
    FaIcon::Style m_iconStyle;
    bool m_focused;
    int m_size;
    Qt::AspectRatioMode m_fit;

    PictureState m_state = PictureState::None;
    QPixmap m_picture;
    QPixmap m_circlePicture; // m_picture scaled and cut to the circle, for the current border
    KidTapEffect *m_tap = nullptr;
    QWidget *m_column = nullptr;
};
