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
    // The colour scheme, by role.
    static constexpr QRgb kPrimary = 0xFFD81F26;   // also the warning toast's card and dialog panels
    static constexpr QRgb kSecondary = 0xFFA2171C;
    static constexpr QRgb kError = 0xFFCF6679;
    static constexpr QRgb kSurface = 0xFF272B30;   // also a resting key's fill, the sidebar divider
    static constexpr QRgb kBackground = 0xFF121212;
    static constexpr QRgb kOnPrimary = 0xFF000000;
    static constexpr QRgb kOnSecondary = 0xFF000000;
    static constexpr QRgb kOnError = 0xFF000000;
    static constexpr QRgb kOnSurface = 0xFFFFFFFF;
    static constexpr QRgb kOnBackground = 0xFFFFFFFF;
    // Spinners and the played part of every progress bar.
    static constexpr QRgb kProgress = 0xFFD81F26;

    // Roles the views share beyond the scheme.
    static constexpr QRgb kFocusRing = 0xFFD72036;  // the ring, glow and fill of a lit element; a bar's handle
    static constexpr QRgb kDanger = 0xFFFF5252;     // refusals and danger: red boxes, keypad error, prompt message
    static constexpr QRgb kAlertFill = 0xFFF44336;  // a filled alert: refused code box, the live badge
    static constexpr QRgb kSuccess = 0xFF2D6A4F;    // good news: the soft toast's card
    static constexpr QRgb kWarning = 0xFFFFC107;    // amber: the partial-load warning, the rating star
    static constexpr QRgb kDismiss = 0xFFE05656;    // buttons that leave: the exit corner, a video's close button
    static constexpr QRgb kMatched = 0xFF6BCB77;    // a matched card's tint, the letters' check badge
    static constexpr QRgb kMuted = 0xFF9E9E9E;      // grey hints, empty-state texts, a badge without its own colour
    static constexpr QRgb kHint = 0xFF555866;       // subtitles, messages and empty texts on the dark pages
    static constexpr QRgb kOnLight = 0xFF3A3A3A;    // dark text and QR modules on the white pairing card
    static constexpr QRgb kDimmedWhite = 0xB3FFFFFF; // dimmed body text
    // The darker fill inside a surface: a resting key's rim, the settings avatar disc, a poster tile
    // while its picture loads.
    static constexpr QRgb kSurfaceDim = 0xFF1D2024;
    // The dark fill of the TV screens' panels and tiles.
    static constexpr QRgb kCard = 0xFF1B1E22;
    // Boxes laid over video areas (the live catalogue's "nothing playing" box, the guide header).
    static constexpr QRgb kPanelDark = 0xFF17191C;
    // Behind pages while their picture loads; the bright end of the decor gradient.
    static constexpr QRgb kPlainBackground = 0xFF171A1D;
    // The shade under a caption laid over a picture.
    static constexpr QRgb kCaptionShade = 0xCC000000;

    // Shades and faint whites laid over pictures, video and dark panels.
    static constexpr QRgb kScrimEdge = 0xBF000000;      // the dark end of a shade over a picture or video
    static constexpr QRgb kVideoTextShade = 0xAA000000;  // under texts on video: subtitles, the trailer's bar
    static constexpr QRgb kBackdropShadeMid = 0xE6000000; // the start pages' shade over the backend picture
    static constexpr QRgb kBackdropShadeEnd = 0x66000000;
    static constexpr QRgb kRestingContent = 0xAAFFFFFF;  // icons and texts of a resting control on video
    static constexpr QRgb kRestingEdge = 0x61FFFFFF;     // the border of a resting code box
    static constexpr QRgb kSliderTrack = 0x3DFFFFFF;     // the unplayed track of a position slider
    static constexpr QRgb kFaintEdge = 0x1CFFFFFF;       // the hairline round a panel over video

    // Colours only one place has.
    // The matching games: a turned card's face and the confetti's pieces (the kid home's confetti too).
    static constexpr QRgb kCardFace = 0xFF005F72;
    static constexpr QRgb kConfetti[5] = {0xFFFF6B6B, 0xFFFFD93D, 0xFF6BCB77, 0xFF4D96FF, 0xFFB983FF};
    // The storybook viewer: the page label's pill.
    static constexpr QRgb kPagePill = 0x40000000;
    // The kid home: its feature circles, header pills and the birthday pill.
    static constexpr QRgb kFeatureTv = 0xFF4DA3FF;
    static constexpr QRgb kFeatureComics = 0xFFB983FF;
    static constexpr QRgb kFeatureGames = 0xFFFF9F43;
    static constexpr QRgb kFeatureYoutube = 0xFFFF5A5F;
    static constexpr QRgb kPillText = 0xFF424242;       // the dark grey of the header pills
    static constexpr QRgb kBirthdayFill = 0xFFFFC93C;   // the birthday pill on the day itself
    // The pairing card: its white and one ring of its soft shadow.
    static constexpr QRgb kPairingCard = 0xEBFFFFFF;
    static constexpr QRgb kPairingCardShadow = 0x06000000;
    // The badge label popup's barrier.
    static constexpr QRgb kPopupBarrier = 0x59000000;
    // The game detail's icon circle shadow.
    static constexpr QRgb kGameIconShadow = 0x26000000;
    // The player's track panel: its fill and a resting row.
    static constexpr QRgb kTrackPanel = 0xEB121214;
    static constexpr QRgb kTrackRow = 0x0AFFFFFF;
    // The series player's episode line.
    static constexpr QRgb kEpisodeLine = 0x8AFFFFFF;
    // The trailer dialog: its panel and hairline, the close box (resting, pressed), and on the
    // player's cover the error fill and text, the dimming, the play disc and the unplayed track.
    static constexpr QRgb kTrailerPanel = 0xFF1A1D21;
    static constexpr QRgb kTrailerPanelEdge = 0x16FFFFFF;
    static constexpr QRgb kTrailerCloseBox = 0x1AFFFFFF;
    static constexpr QRgb kTrailerCloseBoxPressed = 0x32FFFFFF;
    static constexpr QRgb kTrailerError = 0xFF101214;
    static constexpr QRgb kTrailerErrorText = 0xD2FFFFFF;
    static constexpr QRgb kTrailerDim = 0x3C000000;
    static constexpr QRgb kTrailerPlayDisc = 0x8C000000;
    static constexpr QRgb kTrailerTrack = 0x50FFFFFF;
    // The toast card's soft shadow, one ring of it.
    static constexpr QRgb kToastShadow = 0x0E000000;
    // The kid sky's top colour, beyond a window-sized sky picture.
    static constexpr QRgb kSkyTop = 0xFF8FD3F7;
    // A plain row of the catalogue list panels.
    static constexpr QRgb kListRow = 0xFF24272B;
    // The search field's placeholder in the TV app bar.
    static constexpr QRgb kPlaceholderText = 0x80FFFFFF;
    // The movie backdrop's fade: the decor's dark end at half opacity.
    static constexpr QRgb kBackdropFade = 0x80131518;
    // Movie and series details pages: the shade over the backdrop, the bright edge and glow of a
    // lit button, the back arrow at rest.
    static constexpr QRgb kDetailsShadeTop = 0xCC0A2530;
    static constexpr QRgb kDetailsShadeBottom = 0xEE0A2530;
    static constexpr QRgb kDetailsBrightRed = 0xFFFF4D55;
    static constexpr QRgb kDetailsBackIdle = 0x80000000;

    static QColor primary() { return QColor::fromRgba(kPrimary); }
    static QColor secondary() { return QColor::fromRgba(kSecondary); }
    static QColor error() { return QColor::fromRgba(kError); }
    static QColor surface() { return QColor::fromRgba(kSurface); }
    static QColor background() { return QColor::fromRgba(kBackground); }
    static QColor onPrimary() { return QColor::fromRgba(kOnPrimary); }
    static QColor onSurface() { return QColor::fromRgba(kOnSurface); }
    static QColor onBackground() { return QColor::fromRgba(kOnBackground); }
    static QColor progress() { return QColor::fromRgba(kProgress); }
    static QColor focusRing() { return QColor::fromRgba(kFocusRing); }
    static QColor danger() { return QColor::fromRgba(kDanger); }
    static QColor alertFill() { return QColor::fromRgba(kAlertFill); }
    static QColor warning() { return QColor::fromRgba(kWarning); }
    static QColor dismiss() { return QColor::fromRgba(kDismiss); }
    static QColor muted() { return QColor::fromRgba(kMuted); }
    static QColor hint() { return QColor::fromRgba(kHint); }
    static QColor dimmedWhite() { return QColor::fromRgba(kDimmedWhite); }
    static QColor surfaceDim() { return QColor::fromRgba(kSurfaceDim); }
    static QColor card() { return QColor::fromRgba(kCard); }
    static QColor panelDark() { return QColor::fromRgba(kPanelDark); }
    static QColor captionShade() { return QColor::fromRgba(kCaptionShade); }
    // White at the given opacity, for dimmed texts and faint rings.
    static QColor whiteAt(qreal alpha);
    static QColor detailsShadeTop() { return QColor::fromRgba(kDetailsShadeTop); }
    static QColor detailsShadeBottom() { return QColor::fromRgba(kDetailsShadeBottom); }
    static QColor detailsBrightRed() { return QColor::fromRgba(kDetailsBrightRed); }
    static QColor detailsBackIdle() { return QColor::fromRgba(kDetailsBackIdle); }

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
