/*
 * Tests how the app starts. Each test makes a TempStore, starts a MyApp through
 * AppStartup::run(false) and checks one part of the result: the first route, locale, layout
 * direction and files written on a first start; a stored language; locale changes after start;
 * screens that fail to build or paint; toasts and system bar requests; and holders that are
 * declared in order but made only when first asked for. init points DebugLog at m_log before each
 * test and cleanup removes the sink, so m_log holds only the current test's lines.
 */
#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/DeviceAuthBloc.h"
#include "logic/blocs/FamilyMemberEntryBloc.h"
#include "logic/blocs/FamilyMembersBloc.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/blocs/MovieCatyBloc.h"
#include "logic/blocs/SeriesCatyBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/ProfileCubit.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/SettingsCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ToastHost.h"
#include "platform/core/ToastBus.h"
#include "platform/ui/ZelkaApplication.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
#include "presentation/Routes.h"
#include "support/TempStore.h"
#include "support/ui/Screenshot.h"

#include <QTest>

namespace {
MyApp *startApp()
{
    // QCoro::waitFor runs the startup task to its end and returns the app it made. Each caller
    // puts it in a unique_ptr, so the app is gone before the test's TempStore.
    auto task = AppStartup::run(false);
    return QCoro::waitFor(task);
}

// A page whose paint always throws, used to show that a paint failure is logged and does not end
// the app.
class PaintThrows final : public Page {
protected:
    void paintEvent(QPaintEvent *) override { throw std::runtime_error("paint failed"); }
};
} // namespace

class tst_Startup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_log.clear(); DebugLog::setSink([this](const QString &l) { m_log << l; }); }
    void cleanup() { DebugLog::setSink({}); }
    void firstRun();
    void storedLanguage_data();
    void storedLanguage();
    void languageChangeFollowsDirection();
    void failingScreensKeepTheAppRunning();
    void toastsAndSystemBars();
    void holdersInDeclarationOrderMadeLazily();

private:
    // The lines DebugLog wrote during the current test, filled by the sink set in init.
    QStringList m_log;
};

// With nothing stored, the app opens on "/" in ar_SA and right to left. It writes "{}" to the main
// and backup files of both the app and favorites stores.
void tst_Startup::firstRun()
{
    TempStore store;
    std::unique_ptr<MyApp> app(startApp());
    QCOMPARE(app->navigator()->stackRouteNames(), QStringList{QStringLiteral("/")});
    QCOMPARE(app->windowTitle(), QStringLiteral("ZELKA Kids"));
    QCOMPARE(Translator::instance().currentLocale()->name(), QStringLiteral("ar_SA"));
    QCOMPARE(app->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(app->navigator()->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(i18n::tr(QStringLiteral("yes")), QStringLiteral("نعم"));
    QCOMPARE(app->navigator()->routeNames(), Routes::all());
    QCOMPARE(Routes::all().size(), 16);
    // Flushed first, so the files read below hold what the app wrote.
    store.flush();
    for (const char *f : {"app.gs", "app.bak", "favorites.gs", "favorites.bak"})
        QCOMPARE(store.readFile(QString::fromLatin1(f)), QByteArray("{}"));
    app->resize(1280, 720);
    app->show();
    Screenshot::save(app.get(), QStringLiteral("startup-ar"));
}

void tst_Startup::storedLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QString>("yes");
    QTest::newRow("english") << "en_US" << false << "Yes";
    // Urdu has no country and no texts of its own: texts fall back to English, but the layout is
    // still right to left.
    QTest::newRow("urdu, no country, english texts") << "ur" << true << "Yes";
    QTest::newRow("arabic") << "ar_SA" << true << "نعم";
    QTest::newRow("french") << "fr" << false << "Yes";
}

void tst_Startup::storedLanguage()
{
    QFETCH(QString, code);
    QFETCH(bool, rtl);
    QFETCH(QString, yes);
    TempStore store;
    // Stored settings hold only language_code, and they are written before startup reads them.
    store.writeFile(QStringLiteral("app.gs"), "{\"language_code\":\"" + code.toUtf8() + "\"}");
    std::unique_ptr<MyApp> app(startApp());
    QCOMPARE(app->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(QApplication::layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(i18n::tr(QStringLiteral("yes")), yes);
}

void tst_Startup::languageChangeFollowsDirection()
{
    TempStore store;
    std::unique_ptr<MyApp> app(startApp());
    QCOMPARE(app->layoutDirection(), Qt::RightToLeft);
    // A locale change after start flips both the app and the page already shown, not only pages
    // made later.
    Translator::instance().setLocale(localeFromCode(QStringLiteral("en_US")));
    QCOMPARE(app->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(app->navigator()->currentPage()->layoutDirection(), Qt::LeftToRight);
    Translator::instance().setLocale(localeFromCode(QStringLiteral("ar_SA")));
    QCOMPARE(app->navigator()->currentPage()->layoutDirection(), Qt::RightToLeft);
}

void tst_Startup::failingScreensKeepTheAppRunning()
{
    TempStore store;
    std::unique_ptr<MyApp> app(startApp());
    app->show();
    // A route whose builder throws, so pushing it fails while the page is being made.
    app->navigator()->addRoute(QStringLiteral("/broken"), []() -> Page * { throw std::runtime_error("build failed"); });
    const int depth = app->navigator()->depth();
    Page *shown = app->navigator()->currentPage();
    auto t = app->navigator()->pushNamed(QStringLiteral("/broken"));
    // The failure reaches DebugLog with the prefix "Toolkit error: " and is not passed on to the
    // test.
    QVERIFY(m_log.contains(QStringLiteral("Toolkit error: build failed")));
    // The screen that failed is not shown: the user stays where they were.
    QCOMPARE(app->navigator()->depth(), depth);
    QCOMPARE(app->navigator()->currentPage(), shown);

    auto p = app->navigator()->push(new PaintThrows);
    // The window must be exposed, or repaint would not reach paintEvent.
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    app->navigator()->currentPage()->repaint();
    QVERIFY(m_log.contains(QStringLiteral("Toolkit error: paint failed")));
    // Popping the throwing page brings the depth back to its value before either push.
    app->navigator()->pop();
    QCOMPARE(app->navigator()->depth(), depth);
}

void tst_Startup::toastsAndSystemBars()
{
    TempStore store;
    // Requests are cleared before the start, so the check below sees only what this start asked
    // for.
    SystemInterface::clearRequests();
    std::unique_ptr<MyApp> app(startApp());
    QVERIFY(SystemInterface::requests().contains(SystemInterface::Request::UiModeManual));
    app->show();
    ToastBus::instance().request(app->navigator()->currentPage(), ToastBus::Kind::Warning, QStringLiteral("t"),
                                 QStringLiteral("m"));
    auto toast = ToastHost::current(app.get());
    QVERIFY(toast.has_value());
    QCOMPARE(toast->title, QStringLiteral("t"));
    // The toast outlives a page change.
    app->navigator()->replaceAllNamed(QStringLiteral("/tv"));
    QVERIFY(ToastHost::current(app.get()).has_value());
}

void tst_Startup::holdersInDeclarationOrderMadeLazily()
{
    TempStore store;
    std::unique_ptr<MyApp> app(startApp());
    const std::vector<std::type_index> expected{
        typeid(AuthBloc),       typeid(DeviceAuthBloc), typeid(FamilyMembersBloc), typeid(FamilyMemberEntryBloc),
        typeid(SelectedChildCubit), typeid(LiveCatyBloc), typeid(ChannelsBloc),  typeid(MovieCatyBloc),
        typeid(SeriesCatyBloc), typeid(SettingsCubit),  typeid(ProfileCubit),      typeid(WatchingCubit),
        typeid(FavoritesCubit)};
    // declared() lists holder types in declaration order, and the vector comparison fails on any
    // change of order.
    QVERIFY(app->holders().declared() == expected);
    QVERIFY(!app->holders().isCreated<LiveCatyBloc>());
    // Asking through holder<> makes the bloc on its first request, which is why isCreated turns
    // true only after it.
    QVERIFY(holder<LiveCatyBloc>());
    QVERIFY(app->holders().isCreated<LiveCatyBloc>());
}

int main(int argc, char **argv)
{
    // The app object is made before the tests run, since every test starts a MyApp.
    ZelkaApplication app(argc, argv);
    tst_Startup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Startup.moc"
