#pragma once
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

class QApplication;

// The one look of the application: a dark scheme, Tajawal for all text and the bundled icon fonts.
class MyThemApp final {
public:
    static constexpr QRgb kPrimary = 0xFFD81F26;
    static constexpr QRgb kSecondary = 0xFFA2171C;
    static constexpr QRgb kError = 0xFFCF6679;
    static constexpr QRgb kSurface = 0xFF272B30;
    static constexpr QRgb kBackground = 0xFF121212;
    static constexpr QRgb kOnPrimary = 0xFF000000;
    static constexpr QRgb kOnSecondary = 0xFF000000;
    static constexpr QRgb kOnError = 0xFF000000;
    static constexpr QRgb kOnSurface = 0xFFFFFFFF;
    static constexpr QRgb kOnBackground = 0xFFFFFFFF;
    static constexpr QRgb kProgress = 0xFFD81F26;
    // Secondary texts (empty lists, hints, guide times) and dimmed body text.
    static constexpr QRgb kTextGrey = 0xFF9E9E9E;
    static constexpr QRgb kDimmedWhite = 0xB3FFFFFF;
    // The live badge of the live players.
    static constexpr QRgb kLiveBadge = 0xFFF44336;
    // Boxes laid over video areas (the live catalogue's "nothing playing" box, the guide header).
    static constexpr QRgb kPanelDark = 0xFF17191C;

    static QColor primary() { return QColor::fromRgba(kPrimary); }
    static QColor secondary() { return QColor::fromRgba(kSecondary); }
    static QColor error() { return QColor::fromRgba(kError); }
    static QColor surface() { return QColor::fromRgba(kSurface); }
    static QColor background() { return QColor::fromRgba(kBackground); }
    static QColor onPrimary() { return QColor::fromRgba(kOnPrimary); }
    static QColor onSecondary() { return QColor::fromRgba(kOnSecondary); }
    static QColor onError() { return QColor::fromRgba(kOnError); }
    static QColor onSurface() { return QColor::fromRgba(kOnSurface); }
    static QColor onBackground() { return QColor::fromRgba(kOnBackground); }
    static QColor progress() { return QColor::fromRgba(kProgress); }
    static QColor textGrey() { return QColor::fromRgba(kTextGrey); }
    static QColor dimmedWhite() { return QColor::fromRgba(kDimmedWhite); }
    static QColor liveBadge() { return QColor::fromRgba(kLiveBadge); }
    static QColor panelDark() { return QColor::fromRgba(kPanelDark); }

    // The eight text slots that carry the theme's white Tajawal styles.
    enum class TextSlot {
        displayLarge,
        displayMedium,
        displaySmall,
        headlineMedium,
        headlineSmall,
        titleLarge,
        titleMedium,
        titleSmall,
    };

    // Registers every ":/fonts/*.ttf" once; true when Tajawal and both Font Awesome families are present.
    static bool loadFonts();
    static QString tajawalFamily();
    static QString faSolidFamily();
    static QString faRegularFamily();
    static QString faBrandsFamily();

    // Size of a slot in text units (Units::sp) for the current window.
    static qreal textSize(TextSlot slot);
    static QFont::Weight textWeight(TextSlot slot);
    static QColor textColor(TextSlot slot) { Q_UNUSED(slot); return Qt::white; }
    // Tajawal at the slot's size (pixels, at least 1) and weight; its colour is textColor().
    static QFont textStyle(TextSlot slot);

    // The dark palette of every widget.
    static QPalette themeData();
    // Fusion style, the palette above and Tajawal as the application font; loads the fonts first.
    static void applyTo(QApplication &app);
};

// Horizontal gradient from 0xFF171A1D at the left edge of `rect` to 0xFF131518 at its right edge,
// the same under right-to-left.
QBrush kDecorBackground(const QRectF &rect);
// Plain black, for the catalogue backdrop.
QBrush kDecorIptvBackground(const QRectF &rect = {});
