/*
 * Widget tests for the IPTV and kid-screen app bars. Each case builds a bar and mounts it in a
 * 1280 × 720 Host window, either left-to-right or right-to-left. It waits until the window is
 * exposed, then checks geometry, shown text and icons, and that clicks reach the callbacks set on
 * the bar. Host points Units at its window for as long as it lives. init resets the translator to
 * en_US before every case, so a locale switched inside one case does not carry into the next.
 */
#include "helpers/Translator.h"
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/KidFloatyLogo.h"
#include "presentation/widgets/KidScreenAppBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

namespace {
// Owns the top-level window. The bar goes into the window's zero-margin layout above a stretch, so
// the layout reparents the bar into the window and the window deletes it.
struct Host {
    QWidget window;
    explicit Host(QWidget *bar, bool rtl)
    {
        window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addStretch(1);
        window.resize(1280, 720);
        // Set before show() so the window is already registered with Units when the first layout
        // and paint run.
        Units::setWindow(&window);
        window.show();
    }
    // The destructor body runs before the window member is destroyed, so Units is cleared while
    // the window still exists.
    ~Host() { Units::setWindow(nullptr); }
};

// Packs which of the three buttons report focus into bits 1, 2 and 4. For example, back and
// trailing both focused give 1 | 4 = 5, and none focused gives 0.
int lit(const IptvAppBar &bar)
{
    int mask = 0;
    if (bar.backButton()->isFocused()) mask |= 1;
    if (bar.searchButton()->isFocused()) mask |= 2;
    if (bar.trailingButton()->isFocused()) mask |= 4;
    return mask;
}
} // namespace

class tst_AppBars final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MyThemApp::loadFonts(); }
    void init() { Translator::instance().setLocale(localeFromCode(QStringLiteral("en_US"))); }

    void iptvHighlightByIndex_data()
    {
        QTest::addColumn<bool>("searchMode");
        QTest::addColumn<bool>("withSearch");
        QTest::addColumn<int>("index"); // -1: absent
        QTest::addColumn<int>("litMask"); // 1 back, 2 search button, 4 trailing
        QTest::newRow("normal 0 back") << false << true << 0 << 1;
        QTest::newRow("normal 1 search") << false << true << 1 << 2;
        // Without an open-search handler there is no search button at index 1, so the mask stays
        // 0.
        QTest::newRow("normal 1 without search lights nothing") << false << false << 1 << 0;
        QTest::newRow("absent lights nothing") << false << true << -1 << 0;
        QTest::newRow("search 0 back") << true << true << 0 << 1;
        // In search mode index 1 is the text field, which is none of the three buttons, so nothing
        // lights; the trailing button moves to index 2.
        QTest::newRow("search 1 field lights nothing") << true << true << 1 << 0;
        QTest::newRow("search 2 trailing") << true << true << 2 << 4;
    }
    void iptvHighlightByIndex()
    {
        QFETCH(bool, searchMode);
        QFETCH(bool, withSearch);
        QFETCH(int, index);
        QFETCH(int, litMask);
        IptvAppBar bar;
        // Only a handler brings the search button into the normal layout; an empty lambda is
        // enough.
        if (withSearch) bar.setOnOpenSearch([] {});
        bar.setSearchMode(searchMode);
        // An index of -1 stands for no focus and is passed as std::nullopt.
        bar.setFocusedIndex(index < 0 ? std::nullopt : std::optional<int>(index));
        QCOMPARE(lit(bar), litMask);
    }

    void iptvNormalLayout()
    {
        auto *bar = new IptvAppBar;
        bar->setTitle(QStringLiteral("Live tv"));
        bar->setIcon(0xf26c);
        int backs = 0, opens = 0;
        bar->setOnBack([&backs] { ++backs; });
        Host host(bar, false);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QCOMPARE(bar->height(), 56);
        // The width equals the window's because Host's layout has no margins.
        QCOMPARE(bar->width(), 1280);
        // The title is shown upper-cased, whatever case setTitle received.
        QCOMPARE(bar->titleShown(), QStringLiteral("LIVE TV"));
        // Without onOpenSearch there is no search button.
        QVERIFY(!bar->searchButton()->isVisible());
        // Setting the handler after the window is shown must make the button appear at once.
        bar->setOnOpenSearch([&opens] { ++opens; });
        QVERIFY(bar->searchButton()->isVisible());
        // Lets pending events run before the clicks reach the newly shown button.
        QTest::qWait(10);
        QTest::mouseClick(bar->backButton(), Qt::LeftButton, {}, bar->backButton()->rect().center());
        QTest::mouseClick(bar->searchButton(), Qt::LeftButton, {}, bar->searchButton()->rect().center());
        QCOMPARE(backs, 1);
        QCOMPARE(opens, 1);
        // From the start side: back at the left, search at the right.
        QVERIFY(bar->backButton()->x() < bar->titleChip()->x());
        // mapTo is used because x() is relative to the button's own parent, which need not be the
        // bar.
        QVERIFY(bar->searchButton()->mapTo(bar, QPoint()).x() > 1100);
    }

    void iptvSearchLayout()
    {
        auto *bar = new IptvAppBar;
        bar->setSearchMode(true);
        // An empty hint makes the field fall back to the translated placeholder, which the next
        // checks follow across a locale change.
        bar->setHint(QString());
        QStringList changes, submits;
        bar->setOnChanged([&changes](const QString &t) { changes << t; });
        bar->setOnSubmitted([&submits](const QString &t) { submits << t; });
        Host host(bar, true);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QLineEdit *field = bar->searchField();
        QCOMPARE(field->placeholderText(), QStringLiteral("Search..."));
        // Switching the locale while the hint is empty must relabel the field without another
        // setHint.
        Translator::instance().setLocale(localeFromCode(QStringLiteral("ar_SA")));
        QCOMPARE(field->placeholderText(), i18n::tr(QStringLiteral("search_placeholder")));
        QVERIFY(field->placeholderText() != QStringLiteral("Search..."));
        // A non-empty hint takes precedence over the translated text.
        bar->setHint(QStringLiteral("Channels"));
        QCOMPARE(field->placeholderText(), QStringLiteral("Channels"));
        // Switching layouts does not take the keyboard focus into the field.
        QVERIFY(!field->hasFocus());
        QCOMPARE(field->focusPolicy(), Qt::ClickFocus);
        // Focus is set by hand since, as checked above, the field does not take it by itself.
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("ab"));
        QTest::keyClick(field, Qt::Key_Return);
        // Each typed character reports the whole text so far, so two keys give "a" then "ab";
        // Return submits once with the final text.
        QCOMPARE(changes, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
        QCOMPARE(submits, QStringList{QStringLiteral("ab")});
        // Right-to-left: back at the right edge, the trailing button at the left.
        QVERIFY(bar->backButton()->x() > 1100);
        QVERIFY(bar->trailingButton()->mapTo(bar, QPoint()).x() < 100);
        // Without an action a tap on the trailing button does nothing; a label replaces the cross.
        QTest::mouseClick(bar->trailingButton(), Qt::LeftButton, {}, bar->trailingButton()->rect().center());
        // The icon is still there after the click with no action, so the cross stays until a label
        // is given.
        QVERIFY(bar->trailingButton()->icon().has_value());
        int actions = 0;
        bar->setOnSearchAction([&actions] { ++actions; });
        bar->setActionLabel(QStringLiteral("Search"));
        QVERIFY(!bar->trailingButton()->icon().has_value());
        QCOMPARE(bar->trailingButton()->label(), QStringLiteral("Search"));
        QTest::qWait(10);
        QTest::mouseClick(bar->trailingButton(), Qt::LeftButton, {}, bar->trailingButton()->rect().center());
        QCOMPARE(actions, 1);
    }

    void kidBarParts_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("arrow");
        QTest::newRow("english: left arrow at the left") << false << 0xf060;
        QTest::newRow("arabic: right arrow at the right") << true << 0xf061;
    }
    void kidBarParts()
    {
        QFETCH(bool, rtl);
        QFETCH(int, arrow);
        auto *bar = new KidScreenAppBar;
        bar->setTitle(QStringLiteral("Settings"));
        bar->setIcon(0xf013);
        int backs = 0;
        bar->setOnBack([&backs] { ++backs; });
        Host host(bar, rtl);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QCOMPARE(int(bar->backIconShown()), arrow);
        QCOMPARE(bar->backButton()->faceHeight(), 44.0);
        QVERIFY(bar->backButton()->isCompact());
        const int backX = bar->backButton()->x();
        // Back sits 24 px from the start edge: its right edge at 1256 in right-to-left, its left
        // edge at 24 otherwise.
        if (rtl) QCOMPARE(backX + bar->backButton()->width(), 1280 - 24);
        else QCOMPARE(backX, 24);
        // 16 px from the pill to the icon, 10 px from the icon to the title.
        const QRect back = bar->backButton()->geometry();
        const QRect icon = bar->iconLabel()->geometry();
        const QRect title = bar->titleLabel()->geometry();
        if (rtl) {
            // QRect::right() is left + width - 1, so right() + 1 is the first column past a widget
            // and the difference counts only the empty pixels between them.
            QCOMPARE(back.left() - (icon.right() + 1), 16);
            QCOMPARE(icon.left() - (title.right() + 1), 10);
        } else {
            QCOMPARE(icon.left() - (back.right() + 1), 16);
            QCOMPARE(title.left() - (icon.right() + 1), 10);
        }
        QCOMPARE(bar->logo()->logoHeight(), 64);
        QTest::mouseClick(bar->backButton(), Qt::LeftButton, {}, bar->backButton()->rect().center());
        QCOMPARE(backs, 1);
        // Focus here is set through setBackFocused rather than Qt keyboard focus, and it shows on
        // the back button's isFocused.
        bar->setBackFocused(true);
        QVERIFY(bar->backButton()->isFocused());
    }

    void kidBarOptionalParts()
    {
        auto *bar = new KidScreenAppBar;
        bar->setTitle(QStringLiteral("TV"));
        bar->setIcon(0xf26c);
        Host host(bar, false);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        // Without back the row starts with the icon at the padding, no 16 px gap.
        bar->setShowBack(false);
        QTest::qWait(10);
        QVERIFY(!bar->backButton()->isVisible());
        QCOMPARE(bar->iconLabel()->x(), 24);
        // The identity replaces the icon and the title.
        auto *identity = new QLabel(QStringLiteral("Device 7"));
        bar->setIdentity(identity);
        QTest::qWait(10);
        QVERIFY(!bar->iconLabel()->isVisible() && !bar->titleLabel()->isVisible());
        QCOMPARE(identity->x(), 24);
        // Without actions the logo ends the row; with them 12 px lie between the last and the logo.
        const int logoRight = bar->logo()->geometry().right();
        // right() is inclusive, so a logo ending 24 px before the right edge has right() = 1280 -
        // 24 - 1 = 1255.
        QCOMPARE(logoRight, 1280 - 24 - 1);
        auto *action = new CardTallButton;
        action->setCompact(true);
        action->setFaceHeight(44);
        action->setIcon(0xf002);
        bar->setActions({action});
        QTest::qWait(10);
        // The action's rectangle is taken in the bar's coordinates; the expected 12 runs from the
        // column after its last pixel to the logo's left edge.
        const QRect a = QRect(action->mapTo(bar, QPoint()), action->size());
        QCOMPARE(bar->logo()->x() - (a.right() + 1), 12);
        // A given back icon replaces the arrow.
        bar->setShowBack(true);
        bar->setBackIcon(0xf023);
        QCOMPARE(int(bar->backIconShown()), 0xf023);
    }
};

QTEST_MAIN(tst_AppBars)
#include "tst_AppBars.moc"
