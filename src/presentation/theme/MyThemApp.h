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
    // The dark fill of the TV screens' panels and tiles.
    static constexpr QRgb kCard = 0xFF1B1E22;
    // The shade under a caption laid over a picture.
    static constexpr QRgb kCaptionShade = 0xCC000000;

    // Named colours the views share beyond the scheme above.
    static constexpr QRgb kFocusRing = 0xFFD72036;     // the ring and fill of a lit element
    static constexpr QRgb kErrorRed = 0xFFFF5252;      // refusals: red boxes, keypad error, prompt message
    static constexpr QRgb kAlertFill = 0xFFF44336;     // a filled alert: refused code box, the live badge
    static constexpr QRgb kWarningToast = 0xFFD81F26;  // the warning toast's card
    static constexpr QRgb kSoftToast = 0xFF2D6A4F;     // the soft (good news) toast's card
    static constexpr QRgb kPlainBackground = 0xFF171A1D; // behind pages while their picture loads
    static constexpr QRgb kMutedText = 0xFF9E9E9E;     // grey hints and empty-state texts
    static constexpr QRgb kPanelText = 0xFF3A3A3A;     // dark text and QR modules on the white pairing card
    static constexpr QRgb kDimmedWhite = 0xB3FFFFFF;      // dimmed body text
    // Boxes laid over video areas (the live catalogue's "nothing playing" box, the guide header).
    static constexpr QRgb kPanelDark = 0xFF17191C;
    // Favourites, continue-watching and the global search: the divider beside the sidebar, the
    // partial-load warning's amber and the watched part of a progress bar.
    static constexpr QRgb kSidebarDivider = 0xFF272B30;
    static constexpr QRgb kWarningAmber = 0xFFFFC107;
    static constexpr QRgb kWatchedBar = 0xFFD81F26;
    // The embedded YouTube player's progress bar (YoutubePlayerView): the played part and the handle.
    static constexpr QRgb kYoutubePlayed = 0xFFD81F26;
    static constexpr QRgb kYoutubeHandle = 0xFFD72036;
    // The matching games: a turned card's face, a matched card's tint (also the letters' check
    // badge) and the confetti's pieces (the kid home's confetti too).
    static constexpr QRgb kCardFace = 0xFF005F72;
    static constexpr QRgb kMatchedCard = 0xFF6BCB77;
    static constexpr QRgb kConfetti[5] = {0xFFFF6B6B, 0xFFFFD93D, 0xFF6BCB77, 0xFF4D96FF, 0xFFB983FF};
    // The storybook viewer: the page label's pill.
    static constexpr QRgb kPagePill = 0x40000000;

    // The kid home: its feature circles, corner buttons, header pills and badges.
    static constexpr QRgb kFeatureTv = 0xFF4DA3FF;
    static constexpr QRgb kFeatureComics = 0xFFB983FF;
    static constexpr QRgb kFeatureGames = 0xFFFF9F43;
    static constexpr QRgb kFeatureYoutube = 0xFFFF5A5F;
    static constexpr QRgb kExitCorner = 0xFFE05656;
    static constexpr QRgb kPillText = 0xFF424242;       // the dark grey of the header pills
    static constexpr QRgb kBirthdayFill = 0xFFFFC93C;   // the birthday pill on the day itself
    static constexpr QRgb kBadgeFallback = 0xFF9E9E9E;  // a badge whose colour text does not read

    // Movie and series details pages: the shade over the backdrop, the bright edge and glow of a
    // lit button, the back arrow at rest, the rating star.
    static constexpr QRgb kDetailsShadeTop = 0xCC0A2530;
    static constexpr QRgb kDetailsShadeBottom = 0xEE0A2530;
    static constexpr QRgb kDetailsBrightRed = 0xFFFF4D55;
    static constexpr QRgb kDetailsBackIdle = 0x80000000;
    static constexpr QRgb kDetailsStar = 0xFFFFC107;
    // The reminder gate's overlays, the parent PIN gate and the settings screen.
    static constexpr QRgb kHintGrey = 0xFF555866;      // subtitles and messages on the dark gradient
    static constexpr QRgb kKeyRim = 0xFF1D2024;        // rim of a resting keypad key, the settings avatar disc
    static constexpr QRgb kCloseButton = 0xFFE05656;   // the close button over an adhkar video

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
    static QColor focusRing() { return QColor::fromRgba(kFocusRing); }
    static QColor errorRed() { return QColor::fromRgba(kErrorRed); }
    static QColor alertFill() { return QColor::fromRgba(kAlertFill); }
    static QColor mutedText() { return QColor::fromRgba(kMutedText); }
    static QColor card() { return QColor::fromRgba(kCard); }
    static QColor captionShade() { return QColor::fromRgba(kCaptionShade); }
    // White at the given opacity, for dimmed texts and faint rings.
    static QColor whiteAt(qreal alpha);
    static QColor dimmedWhite() { return QColor::fromRgba(kDimmedWhite); }
    static QColor panelDark() { return QColor::fromRgba(kPanelDark); }
    // The movie and series catalogues: the empty grid's icon and text, and a poster tile's fill
    // while its picture loads or when it has none.
    static constexpr QRgb kVodEmptyText = 0xFF555866;
    static constexpr QRgb kPosterFill = 0xFF1D2024;
    static QColor vodEmptyText() { return QColor::fromRgba(kVodEmptyText); }
    static QColor posterFill() { return QColor::fromRgba(kPosterFill); }
    static QColor sidebarDivider() { return QColor::fromRgba(kSidebarDivider); }
    static QColor warningAmber() { return QColor::fromRgba(kWarningAmber); }
    static QColor watchedBar() { return QColor::fromRgba(kWatchedBar); }
    static QColor detailsShadeTop() { return QColor::fromRgba(kDetailsShadeTop); }
    static QColor detailsShadeBottom() { return QColor::fromRgba(kDetailsShadeBottom); }
    static QColor detailsBrightRed() { return QColor::fromRgba(kDetailsBrightRed); }
    static QColor detailsBackIdle() { return QColor::fromRgba(kDetailsBackIdle); }
    static QColor detailsStar() { return QColor::fromRgba(kDetailsStar); }
    static QColor hintGrey() { return QColor::fromRgba(kHintGrey); }
    static QColor keyRim() { return QColor::fromRgba(kKeyRim); }
    static QColor closeButton() { return QColor::fromRgba(kCloseButton); }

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
    // The system's colour emoji font, which every Tajawal text falls back to for the characters
    // Tajawal lacks (the cake, the party popper), before any other system font is tried.
    static constexpr const char *kEmojiFamily = "Noto Color Emoji";
    // True when that font is installed and Tajawal falls back to it.
    static bool emojiFallback();

    // Size of a slot in text units (Units::sp) for the current window.
    static qreal textSize(TextSlot slot);
    static QFont::Weight textWeight(TextSlot slot);
    static QColor textColor(TextSlot slot) { Q_UNUSED(slot); return Qt::white; }
    // Tajawal at the slot's size (pixels, at least 1) and weight; its colour is textColor().
    static QFont textStyle(TextSlot slot);
    // Tajawal at a fixed size in logical pixels (at least 1) and `weight`: the views' fixed-size texts.
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    // The medium body style, which the theme keeps at the standard light theme's size (14 px,
    // regular) in Tajawal; views that use it give their own colour.
    static QFont bodyMedium() { return font(14); }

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
