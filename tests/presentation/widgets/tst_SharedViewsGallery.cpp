// Renders the shared views in English (left to right) and Arabic (right to left) at 1280 × 720.
#include "helpers/Translator.h"
#include "logic/ExitPermission.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ToastHost.h"
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardMovieImagesBackground.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/ConfirmDialog.h"
#include "presentation/widgets/ConfirmExit.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/IptvFullBleedBackground.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/widgets/KidIptvPanel.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/LogOutDialog.h"
#include "support/ScriptServer.h"
#include "support/ui/Screenshot.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Each of the three overrides does nothing, so any UI mode change, keep-screen-on request or quit
// that the views send through SystemInterface ends here. It has no effect on the machine running
// the tests.
class QuietBackend final : public SystemInterface::Backend {
public:
    void applyUiMode(SystemInterface::UiMode) override {}
    void setScreenKeptOn(bool) override {}
    void quit() override {}
};

// A stand-in page in the theme's dark gradient.
class SamplePage final : public Page {
protected:
    // The brush is built from the page's current rect on every paint, so the gradient spans the
    // page at whatever size the navigator gives it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), kDecorBackground(rect()));
    }
};

// Suffix for screenshot names: false gives "en" and true gives "ar". For example, dialogs saves
// "confirm_exit_ar" for the Arabic row.
QString lang(bool rtl) { return rtl ? QStringLiteral("ar") : QStringLiteral("en"); }

// Every test builds one of these per data row. The constructor sets the locale, the direction, the
// 1280 × 720 size and the Units window. The destructor undoes only the Units part, so the
// translator keeps the last row's locale until the next Window sets it again.
struct Window {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QVBoxLayout *column = nullptr;
    explicit Window(bool rtl)
    {
        // The locale is set in the constructor, before the test body builds any view or calls
        // i18n::tr, so everything the row creates comes after it.
        Translator::instance().setLocale(localeFromCode(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
        // Set on the top window only: Qt passes the direction down to every child added later that
        // has no direction of its own.
        window->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        window->resize(1280, 720);
        Units::setWindow(window.get());
    }
    // The destructor body runs before the unique_ptr member deletes the widget, so Units is
    // cleared while the window still exists.
    ~Window() { Units::setWindow(nullptr); }
};

// The label is created without a parent; adding it to a layout reparents it to that layout's
// widget, which then owns and deletes it.
QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color: #8a8f96; font-size: 13px;"));
    return l;
}

// PNG bytes made in memory for the backdrop test's scripted server: a 640 × 360 gradient with a
// white ring. p.end() finishes every stroke before the image is encoded into the buffer.
QByteArray posterPng()
{
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 640, 360);
    g.setColorAt(0, QColor(40, 90, 160));
    g.setColorAt(1, QColor(200, 120, 40));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(Qt::white, 6));
    p.drawEllipse(QPoint(320, 180), 90, 90);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each slot with a _data twin runs twice, once per row of languages_data (English, then Arabic).
// It builds its views inside a fresh Window and saves screenshots named with lang(rtl).
class tst_SharedViewsGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every slot. Test mode sends QStandardPaths to test locations, the fonts
    // must load or the run stops, and the quiet backend is installed for the whole run.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(MyThemApp::loadFonts());
        MyThemApp::applyTo(*qApp);
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
    }

    // The one row table that all four view tests reuse through their own _data slots.
    void languages_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("en") << false;
        QTest::newRow("ar") << true;
    }

    void dialogs_data() { languages_data(); }
    // A Navigator fills the window and a page is pushed. Then four dialogs are opened in turn over
    // that page, and each is screenshotted and closed before the next.
    void dialogs()
    {
        QFETCH(bool, rtl);
        Window w(rtl);
        auto *layout = new QVBoxLayout(w.window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *nav = new Navigator(w.window.get());
        layout->addWidget(nav);
        w.window->show();
        // The window is shown and exposed before the page is pushed, so the dialogs open over a
        // page that is already on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        auto page = nav->push(new SamplePage);

        auto exit = confirmExit(nav->currentPage());
        // confirmExit must leave a dialog open here; the refused case at the end expects the
        // opposite.
        QVERIFY(nav->isDialogOpen());
        Screenshot::save(w.window.get(), QStringLiteral("confirm_exit_%1").arg(lang(rtl)));
        // Yes picked: the ring moves to the yes pill.
        QTest::keyClick(QApplication::focusWidget(), rtl ? Qt::Key_Right : Qt::Key_Left);
        Screenshot::save(w.window.get(), QStringLiteral("confirm_exit_yes_%1").arg(lang(rtl)));
        // Closing the top dialog with false before the next ask means each later screenshot has
        // only its own dialog on top.
        nav->closeDialog(nav->topDialog(), false);

        auto logOut = LogOutDialog::ask(nav->currentPage());
        Screenshot::save(w.window.get(), QStringLiteral("confirm_logout_%1").arg(lang(rtl)));
        nav->closeDialog(nav->topDialog(), false);

        // The confirmation text is joined three times with spaces, to see how the dialog lays out
        // a body much longer than the usual one.
        auto longer = ConfirmDialog::ask(nav->currentPage(), i18n::tr(QStringLiteral("sign_out")),
                                         i18n::tr(QStringLiteral("sign_out_confirm")) + QLatin1Char(' ') +
                                             i18n::tr(QStringLiteral("sign_out_confirm")) + QLatin1Char(' ') +
                                             i18n::tr(QStringLiteral("sign_out_confirm")));
        Screenshot::save(w.window.get(), QStringLiteral("confirm_long_%1").arg(lang(rtl)));
        nav->closeDialog(nav->topDialog(), false);

        // A provider returning false makes confirmExit refuse. It is cleared right after the call,
        // so later rows and tests see no provider. The checks that follow still pass, which means
        // the refusal, with its toast instead of a dialog, happened within the call.
        ExitPermission::setProvider([] { return false; });
        auto refused = confirmExit(nav->currentPage());
        ExitPermission::setProvider({});
        QVERIFY(!nav->isDialogOpen());
        QVERIFY(ToastHost::current(w.window.get()).has_value());
        Screenshot::save(w.window.get(), QStringLiteral("exit_not_allowed_%1").arg(lang(rtl)));
        // The toast is dismissed before the window goes, so the next row starts with none showing.
        ToastHost::forWindow(w.window.get())->dismiss();
    }

    void buttonsAndBars_data() { languages_data(); }
    // One column holds three KidScreenAppBar variants, three IptvAppBar states and a set of
    // CardTallButton looks, all inside one IptvFullBleedBackground. One button is held pressed for
    // the screenshot.
    void buttonsAndBars()
    {
        QFETCH(bool, rtl);
        Window w(rtl);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 20);
        column->setSpacing(6);

        // First bar: a translated title with its back button drawn focused.
        auto *settingsBar = new KidScreenAppBar;
        settingsBar->setTitle(i18n::tr(QStringLiteral("settings")));
        settingsBar->setIcon(0xf013);
        settingsBar->setBackFocused(true);
        column->addWidget(settingsBar);

        // Second bar: a back icon of its own, an identity label in place of a title, and three
        // compact shortcut buttons 44 px high as its actions.
        auto *hubBar = new KidScreenAppBar;
        hubBar->setIcon(0xf26c);
        hubBar->setBackIcon(0xf023);
        auto *identity = new QLabel(rtl ? QStringLiteral("جهاز غرفة المعيشة") : QStringLiteral("Living room TV"));
        identity->setStyleSheet(QStringLiteral("color: #A2171C; font-size: 20px; font-weight: 700;"));
        hubBar->setIdentity(identity);
        QList<QWidget *> shortcuts;
        for (char32_t icon : {char32_t(0xf002), char32_t(0xf004), char32_t(0xf1da)}) {
            auto *b = new CardTallButton;
            b->setCompact(true);
            b->setFaceHeight(44);
            b->setIcon(icon);
            b->setContentsMargins(4, 0, 4, 0);
            shortcuts << b;
        }
        hubBar->setActions(shortcuts);
        column->addWidget(hubBar);

        // Third bar: title and icon only, with the back button hidden.
        auto *gameBar = new KidScreenAppBar;
        gameBar->setTitle(rtl ? QStringLiteral("الألعاب") : QStringLiteral("Games"));
        gameBar->setIcon(0xf12e);
        gameBar->setShowBack(false);
        column->addWidget(gameBar);

        column->addWidget(caption(QStringLiteral("IptvAppBar: normal (search lit), search (trailing lit), search with label")));
        auto *normal = new IptvAppBar;
        normal->setTitle(rtl ? QStringLiteral("البث المباشر") : QStringLiteral("Live tv"));
        normal->setIcon(0xf26c);
        // A do-nothing handler is enough for the bar; index 1 is the focused part, which the
        // caption above calls search lit.
        normal->setOnOpenSearch([] {});
        normal->setFocusedIndex(1);
        column->addWidget(normal);
        // Same widget in search mode with index 2 focused. The third variant also has an action
        // label and text already in its field.
        auto *search = new IptvAppBar;
        search->setSearchMode(true);
        search->setFocusedIndex(2);
        column->addWidget(search);
        auto *global = new IptvAppBar;
        global->setSearchMode(true);
        global->setActionLabel(i18n::tr(QStringLiteral("search")));
        global->setFocusedIndex(0);
        global->searchField()->setText(rtl ? QStringLiteral("كرتون") : QStringLiteral("cartoons"));
        column->addWidget(global);

        column->addWidget(caption(QStringLiteral("CardTallButton: full width, focused, pressed, compact icon, compact label")));
        // Five buttons side by side: fixed 300 and 220 widths, one drawn focused, one pressed
        // later by the mouse, and two compact ones. The trailing stretch keeps them at the start
        // side.
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        auto *full = new CardTallButton;
        full->setLabel(i18n::tr(QStringLiteral("yes")));
        full->setButtonWidth(300);
        row->addWidget(full);
        auto *focused = new CardTallButton;
        focused->setLabel(i18n::tr(QStringLiteral("play")));
        focused->setButtonWidth(220);
        focused->setFocused(true);
        row->addWidget(focused);
        auto *pressed = new CardTallButton;
        pressed->setLabel(i18n::tr(QStringLiteral("close")));
        pressed->setButtonWidth(220);
        row->addWidget(pressed);
        auto *compactIcon = new CardTallButton;
        compactIcon->setCompact(true);
        compactIcon->setFaceHeight(44);
        // The icon code is swapped under right-to-left, so the Arabic row shows the other of the
        // two icons.
        compactIcon->setIcon(rtl ? 0xf061 : 0xf060);
        compactIcon->setFocused(true);
        row->addWidget(compactIcon);
        auto *compactLabel = new CardTallButton;
        compactLabel->setCompact(true);
        compactLabel->setFaceHeight(40);
        compactLabel->setFontSize(13);
        compactLabel->setLabel(i18n::tr(QStringLiteral("search")));
        row->addWidget(compactLabel);
        row->addStretch(1);
        auto *rowBox = new QWidget;
        rowBox->setLayout(row);
        rowBox->setContentsMargins(24, 0, 24, 0);
        column->addWidget(rowBox);
        // No width is set on this one. Later it must measure exactly 420 inside the 1280 px
        // window.
        auto *wide = new CardTallButton;
        wide->setLabel(i18n::tr(QStringLiteral("exit")));
        column->addWidget(wide);
        column->addStretch(1);

        auto *page = new IptvFullBleedBackground(content, true);
        auto *layout = new QVBoxLayout(w.window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        // The press happens after exposure. QTRY_COMPARE then waits, up to its default timeout,
        // until the face has sunk by pressDepth, so the screenshot catches the finished press.
        QTest::mousePress(pressed, Qt::LeftButton, {}, pressed->rect().center());
        QTRY_COMPARE(pressed->faceRect().top(), pressed->pressDepth());
        // Compared as qreal: buttonRect() width must be exactly 420.0.
        QCOMPARE(wide->buttonRect().width(), 420.0);
        Screenshot::save(w.window.get(), QStringLiteral("bars_buttons_%1").arg(lang(rtl)));
        // Released only after the screenshot, so the pressed look is what is saved.
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->rect().center());
    }

    void panels_data() { languages_data(); }
    // Four KidIptvPanels in a row under an app bar: categories with one over-long name, twelve
    // channels with one logo, one loading and one empty. The first two are fixed at 320 px, and
    // the last two share what is left.
    void panels()
    {
        QFETCH(bool, rtl);
        Window w(rtl);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(24, 0, 24, 24);
        column->setSpacing(12);
        auto *bar = new IptvAppBar;
        bar->setTitle(rtl ? QStringLiteral("البث المباشر") : QStringLiteral("Live tv"));
        bar->setIcon(0xf26c);
        bar->setOnOpenSearch([] {});
        bar->setFocusedIndex(0);
        column->addWidget(bar);

        auto *row = new QHBoxLayout;
        row->setSpacing(20);
        // The third name is much longer than a 320 px panel can show on one line, to see how the
        // row draws it.
        const QStringList names = rtl ? QStringList{QStringLiteral("الكل"), QStringLiteral("رسوم متحركة"),
                                                    QStringLiteral("أفلام عائلية طويلة جداً لا تتسع في السطر الواحد"),
                                                    QStringLiteral("تعليمي"), QStringLiteral("رياضة")}
                                      : QStringList{QStringLiteral("All"), QStringLiteral("Cartoons"),
                                                    QStringLiteral("Family movies with a very long name that will not fit"),
                                                    QStringLiteral("Learning"), QStringLiteral("Sports")};
        auto *categories = new KidIptvPanel;
        categories->setTitle(rtl ? QStringLiteral("الفئات") : QStringLiteral("Categories"));
        // names is copied into the item factory, so the lambda still holds valid data whenever the
        // panel calls it, even after this function returns.
        categories->setItems(int(names.size()), [names](int i) {
            // Row 1 is the panel's current entry, row 2 carries the focus, row 3 both.
            auto *item = new KidIptvListItem(0xf03d, names.at(i), i == 1 || i == 3, i == 2 || i == 3, {});
            return item;
        });
        categories->setFixedWidth(320);
        row->addWidget(categories);

        auto *channels = new KidIptvPanel;
        channels->setTitle(rtl ? QStringLiteral("القنوات") : QStringLiteral("Channels"));
        // Only channel 0 gets true as the first flag. Item 4 alone gets a blue "K" label as its
        // leading widget, so a row with a logo sits among rows without one.
        channels->setItems(12, [rtl](int i) {
            auto *item = new KidIptvListItem(0xf26c, (rtl ? QStringLiteral("قناة %1") : QStringLiteral("Channel %1")).arg(i + 1),
                                             i == 0, false, {});
            if (i == 4) {
                auto *logo = new QLabel(QStringLiteral("K"));
                logo->setAlignment(Qt::AlignCenter);
                logo->setStyleSheet(QStringLiteral("background: #1e88e5; color: white; font-weight: 700;"));
                item->setLeading(logo);
            }
            return item;
        });
        channels->setFixedWidth(320);
        row->addWidget(channels);

        auto *loading = new KidIptvPanel;
        loading->setTitle(rtl ? QStringLiteral("جار التحميل") : QStringLiteral("Loading"));
        loading->setLoading(true);
        row->addWidget(loading);

        auto *empty = new KidIptvPanel;
        empty->setTitle(rtl ? QStringLiteral("المتابعة") : QStringLiteral("Continue"));
        empty->setEmptyText(rtl ? QStringLiteral("لا توجد عناصر") : QStringLiteral("Nothing here yet"));
        row->addWidget(empty);
        // Stretch 1 lets the panel row take all the height left under the bar.
        column->addLayout(row, 1);

        auto *page = new IptvFullBleedBackground(content, false);
        auto *layout = new QVBoxLayout(w.window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QTest::qWait(200); // the row looks settle and the spinner turns a little
        Screenshot::save(w.window.get(), QStringLiteral("panels_%1").arg(lang(rtl)));
    }

    void backdrop_data() { languages_data(); }
    // A local ScriptServer answers GET /backdrop.png with the poster bytes. It is declared before
    // the Window, so it is destroyed after it and still exists for as long as the background
    // widget does.
    void backdrop()
    {
        QFETCH(bool, rtl);
        ScriptServer server;
        ScriptReply reply;
        reply.body = posterPng();
        reply.contentType = "image/png";
        server.script("GET", QStringLiteral("/backdrop.png"), reply);
        Window w(rtl);
        // Placed as a plain child with no layout, so its geometry is set by hand to the whole
        // window.
        auto *back = new CardMovieImagesBackground(
            QStringList{server.baseUrl().toString() + QStringLiteral("/backdrop.png")}, w.window.get());
        back->setGeometry(w.window->rect());
        auto *title = new QLabel(rtl ? QStringLiteral("فيلم العائلة") : QStringLiteral("Family movie"), w.window.get());
        title->setStyleSheet(QStringLiteral("color: white; font-size: 40px; font-weight: 800;"));
        // move() takes absolute coordinates that Qt does not mirror for layout direction, so the x
        // is chosen by hand: 900 under right-to-left, 60 otherwise.
        title->move(rtl ? 900 : 60, 520);
        title->adjustSize();
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        // Waits, up to the default QTRY timeout, until the fetched image has arrived and is shown.
        // Only then is the screenshot taken.
        QTRY_VERIFY(!back->currentPicture().isNull());
        Screenshot::save(w.window.get(), QStringLiteral("backdrop_%1").arg(lang(rtl)));
    }
};

// QTEST_MAIN makes the QApplication that all these widgets need before any slot runs.
QTEST_MAIN(tst_SharedViewsGallery)
#include "tst_SharedViewsGallery.moc"
