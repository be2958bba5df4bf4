/*
 * Registers the bundled fonts once and records their family names in a function-static record. The
 * family getters read that record and fall back to fixed names, so they give defaults until
 * loadFonts has run. The same file maps text slots to sizes through Units::sp, builds the dark
 * palette and, in applyTo, loads the fonts and then installs the Fusion style, the palette and the
 * font.
 */
#include "presentation/theme/MyThemApp.h"

#include "platform/ui/Resources.h"

#include "platform/ui/Units.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QStyleFactory>

namespace {

// Family names as Qt reports them after registration. An empty name means that font was not
// registered.
struct LoadedFamilies {
    bool done = false;
    QString tajawal;
    QString faSolid;
    QString faRegular;
    QString faBrands;
    bool emoji = false;
};

LoadedFamilies &families()
{
    // Function-local static, created on first use and shared by every getter.
    static LoadedFamilies f;
    return f;
}

QString firstFamily(int id)
{
    // A negative id means addApplicationFont failed, which gives an empty list and so an empty
    // name.
    const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return names.isEmpty() ? QString() : names.first();
}

QString orDefault(const QString &loaded, const char *fallback)
{
    return loaded.isEmpty() ? QString::fromLatin1(fallback) : loaded;
}

} // namespace

bool MyThemApp::loadFonts()
{
    // Pictures and sounds are registered with the fonts, once, before any view needs them.
    Resources::ensureRegistered();
    LoadedFamilies &f = families();
    if (!f.done) {
        // The flag is set before scanning, so a font that fails is never retried. The return value
        // is still recomputed from the stored names on every call.
        f.done = true;
        QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).fileName();
            const QString family = firstFamily(QFontDatabase::addApplicationFont(path));
            // Files whose family cannot be read are skipped.
            if (family.isEmpty()) continue;
            // Any file whose name starts with "Tajawal" counts, and the last one iterated sets the
            // name. The icon fonts are matched by exact file name, and any other file is
            // registered but not recorded.
            if (name.startsWith(QLatin1String("Tajawal"))) f.tajawal = family;
            else if (name == QLatin1String("fa-solid-900.ttf")) f.faSolid = family;
            else if (name == QLatin1String("fa-regular-400.ttf")) f.faRegular = family;
            else if (name == QLatin1String("fa-brands-400.ttf")) f.faBrands = family;
        }
        // Without it, Tajawal's missing characters go to whatever font the system sorts first,
        // which draws emoji as empty boxes or in black and white.
        const QString emoji = QString::fromLatin1(kEmojiFamily);
        // The substitution is made only when the emoji font is installed. It is keyed by
        // tajawalFamily(), which is the loaded name or the fallback.
        if (QFontDatabase::families().contains(emoji)) {
            QFont::insertSubstitution(tajawalFamily(), emoji);
            f.emoji = true;
        }
    }
    // True only when all four names were recorded. The emoji fallback is not required.
    return !f.tajawal.isEmpty() && !f.faSolid.isEmpty() && !f.faRegular.isEmpty() && !f.faBrands.isEmpty();
}

QString MyThemApp::tajawalFamily() { return orDefault(families().tajawal, "Tajawal"); }
QString MyThemApp::faSolidFamily() { return orDefault(families().faSolid, "Font Awesome 6 Free"); }
QString MyThemApp::faRegularFamily() { return orDefault(families().faRegular, "Font Awesome 6 Free"); }
QString MyThemApp::faBrandsFamily() { return orDefault(families().faBrands, "Font Awesome 6 Brands"); }
bool MyThemApp::emojiFallback() { return families().emoji; }

qreal MyThemApp::textSize(TextSlot slot)
{
    switch (slot) {
    case TextSlot::displayLarge: return Units::sp(24);
    case TextSlot::displayMedium: return Units::sp(22);
    case TextSlot::displaySmall: return Units::sp(20);
    case TextSlot::headlineMedium: return Units::sp(18);
    case TextSlot::headlineSmall: return Units::sp(16);
    case TextSlot::titleLarge: return Units::sp(14);
    case TextSlot::titleMedium: return Units::sp(18);
    case TextSlot::titleSmall: return Units::sp(16);
    }
    // Reached only for a value outside the enum.
    return Units::sp(14);
}

QFont::Weight MyThemApp::textWeight(TextSlot slot)
{
    // Only titleMedium and titleSmall are regular weight; every other slot is bold.
    return slot == TextSlot::titleMedium || slot == TextSlot::titleSmall ? QFont::Normal : QFont::Bold;
}

// The size is rounded to whole pixels, so 17.6 becomes 18.
QFont MyThemApp::textStyle(TextSlot slot) { return font(qRound(textSize(slot)), textWeight(slot)); }

QFont MyThemApp::font(int pixelSize, QFont::Weight weight)
{
    QFont f(tajawalFamily());
    // Sizes below 1 become 1.
    f.setPixelSize(qMax(1, pixelSize));
    f.setWeight(weight);
    return f;
}

QColor MyThemApp::whiteAt(qreal alpha)
{
    QColor c(Qt::white);
    c.setAlphaF(float(alpha));
    return c;
}

QPalette MyThemApp::themeData()
{
    const QColor disabledText(0x80, 0x80, 0x80);
    QPalette p;
    p.setColor(QPalette::Window, background());
    p.setColor(QPalette::WindowText, onBackground());
    p.setColor(QPalette::Base, surface());
    p.setColor(QPalette::AlternateBase, surface().lighter(115));
    p.setColor(QPalette::Text, onSurface());
    p.setColor(QPalette::PlaceholderText, QColor(0xFF, 0xFF, 0xFF, 0x99));
    p.setColor(QPalette::Button, surface());
    p.setColor(QPalette::ButtonText, onSurface());
    p.setColor(QPalette::BrightText, error());
    p.setColor(QPalette::Highlight, primary());
    p.setColor(QPalette::HighlightedText, onPrimary());
    p.setColor(QPalette::Link, primary());
    p.setColor(QPalette::LinkVisited, secondary());
    p.setColor(QPalette::ToolTipBase, surface());
    p.setColor(QPalette::ToolTipText, onSurface());
    p.setColor(QPalette::Light, surface().lighter(150));
    p.setColor(QPalette::Midlight, surface().lighter(125));
    p.setColor(QPalette::Mid, surface().darker(125));
    p.setColor(QPalette::Dark, surface().darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    // These entries override only the Disabled group. The earlier ones set every colour group.
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, surface().lighter(130));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return p;
}

void MyThemApp::applyTo(QApplication &app)
{
    loadFonts();
    // When Fusion cannot be created, the current style stays.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    app.setPalette(themeData());
    // Keeps the application font's other settings and replaces only its families.
    QFont font = app.font();
    font.setFamilies({tajawalFamily()});
    app.setFont(font);
}

QBrush kDecorBackground(const QRectF &rect)
{
    // The gradient runs across `rect` from left to right, regardless of layout direction.
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0.0, QColor::fromRgba(MyThemApp::kPlainBackground));
    gradient.setColorAt(1.0, QColor::fromRgba(0xFF131518));
    return QBrush(gradient);
}

QBrush kDecorIptvBackground(const QRectF &rect)
{
    // `rect` is ignored, so the brush is the same for every area.
    Q_UNUSED(rect);
    return QBrush(Qt::black);
}
