// The settings page: its focus model, the stored values and the expiry countdown (Latin digits in
// Arabic too), the language switch, the update check's soft toast, and signing out: the backend
// asked with the stored token, exactly the device session's keys removed, the child cleared, and
// pairing opened alone.
#include "helpers/AppLocale.h"
#include "helpers/Translator.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/SettingsCubit.h"
#include "platform/core/Clock.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/ToastBus.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/ToastHost.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/screens/settings/ExpiryCountdown.h"
#include "presentation/screens/settings/InfoRow.h"
#include "presentation/screens/settings/SettingsAction.h"
#include "presentation/screens/settings/SettingsFocus.h"
#include "presentation/screens/settings/SettingsProfileRow.h"
#include "presentation/screens/settings/SettingsScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/ConfirmDialog.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "repository/locale/LocaleApi.h"
#include "support/AppHolders.h"
#include "support/LoopbackBackend.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/StandInPage.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using Model = SettingsFocus::Model;
using Action = SettingsFocus::Action;
// Registers the focus model and action types with Qt's meta-type system so that QTest::addColumn
// and QFETCH can carry them through the keys_data table.
Q_DECLARE_METATYPE(SettingsFocus::Model)
Q_DECLARE_METATYPE(SettingsFocus::Action)

namespace {

// The manual clock stands at this moment for every World, and each expected countdown is measured
// from it. For example, an expiry one day, two hours, three minutes and four seconds later gives
// the chips 01d 02h 03m 04s.
const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0));

// The session of a paired device and the entries that outlive it.
void storePairedDevice(KeyValueStore *store, const std::optional<QString> &expiresAt)
{
    // The token is saved through LocaleApi rather than written to the store. signOut still expects
    // it among the store's keys as device_token, and expects this same value in the deactivate
    // request's Authorization header.
    LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
    store->write(QStringLiteral("device_label"), "Salon TV");
    store->write(QStringLiteral("owner_name"), "Nadia Haddad");
    store->write(QStringLiteral("device_pin_enabled"), false);
    // The expiry is written only when one is given, so a World without one has neither the expiry
    // row nor the countdown.
    if (expiresAt) store->write(QStringLiteral("iptv_expires_at"), expiresAt->toStdString());
    store->write(QStringLiteral("user"), KeyValueStore::Json{{"user_info", {{"username", "zelkademo"}}}});
    // device_identifier, parent_pin and the adhkar flag are outside signOut's session list. They
    // must survive sign-out, which is how that test shows that only the session's keys go.
    store->write(QStringLiteral("device_identifier"), "0123456789abcdef");
    store->write(QStringLiteral("parent_pin"), "1357");
    store->write(QStringLiteral("adhkar_shown_12_morning_2026-3-1"), true);
}

// Lists the store's top-level keys, sorted so that two snapshots compare equal whatever order the
// entries were written in.
QStringList keysOf(const KeyValueStore *store)
{
    QStringList keys;
    for (const auto &item : store->content().items()) keys << QString::fromStdString(item.key());
    keys.sort();
    return keys;
}

// The page pushed over a plain hub page by its route in a 1280 × 720 window whose navigator
// follows the language, as the shell's does; a loopback backend and a clock standing at kNow.
struct World : LoopbackBackend {
    AppHolders holders;
    // Installed as the global Clock in the constructor. Tests move it forward by hand to make the
    // countdown change.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kNow);
    QWidget window;
    Navigator *nav = nullptr;
    // Null if the page on top is not a SettingsScreen, which storedValues checks first.
    SettingsScreen *screen = nullptr;

    // The order matters. The clock and language_code are in place before the page is built, the
    // direction hook is connected before the first setLocale so that it fires for it too, and the
    // hub page is placed before settings is pushed over it.
    explicit World(const QString &language, const std::optional<QString> &expiresAt = std::nullopt, bool paired = true)
    {
        Clock::setInstance(clock);
        store->write(QStringLiteral("language_code"), language.toStdString());
        if (paired) storePairedDevice(store, expiresAt);
        // A long display time keeps a toast up long enough to be inspected.
        ToastHost::setDisplayDurationMs(60000);
        nav = TestWindow::followingLanguage(window);
        // The whole application's direction follows the language as in the shell: painters take it.
        QObject::connect(&Translator::instance(), &Translator::localeChanged, nav, [] {
            QGuiApplication::setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft
                                                                                      : Qt::LeftToRight);
        });
        StandInPage::addRoutes(*nav, Routes::all());
        nav->addRoute(QString::fromLatin1(Routes::settings), [] { return new SettingsScreen; });
        Translator::instance().setLocale(localeFromCode(language));
        // The hub lies beneath settings, so closing the page leaves the stack as just /tv.
        nav->replaceAllNamed(QString::fromLatin1(Routes::tv));
        auto pushed = nav->pushNamed(QString::fromLatin1(Routes::settings));
        Q_UNUSED(pushed);
        screen = qobject_cast<SettingsScreen *>(nav->currentPage());
        // The result is not checked; the tests wait for focus with QTRY_VERIFY instead.
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
    }
    // Puts the global state back (open toast, Units window, clock and application direction) so
    // the next test starts from a neutral state.
    ~World()
    {
        if (ToastHost *host = ToastHost::find(&window)) host->dismiss();
        Units::setWindow(nullptr);
        Clock::setInstance(nullptr);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Sends the key to whatever widget holds focus, falling back to the screen when none does, so
    // the page's own focus handling decides where the key lands.
    void key(int k)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : screen, Qt::Key(k));
    }
};

} // namespace

class tst_Settings final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode keeps QStandardPaths away from the user's real locations. The fonts are loaded so
    // that screenshots and text metrics use the theme's faces.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
    }

    // A table of pure focus transitions. Model{index, back} names an action index or the back
    // button; Model{0, true} is the back button. Rows carry a direction so that the sideways keys
    // are checked under both.
    void keys_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<Model>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<Model>("to");
        QTest::addColumn<Action>("action");
        const auto ltr = Qt::LeftToRight;
        const auto rtl = Qt::RightToLeft;
        const Model back0{0, true};
        QTest::newRow("down from language") << ltr << Model{0, false} << int(Qt::Key_Down) << Model{1, false} << Action::Handled;
        // Down on the last action, index 2, leaves the focus in place but is still Handled, so the
        // key does not travel on.
        QTest::newRow("down stops at sign-out") << ltr << Model{2, false} << int(Qt::Key_Down) << Model{2, false} << Action::Handled;
        QTest::newRow("up from update") << ltr << Model{1, false} << int(Qt::Key_Up) << Model{0, false} << Action::Handled;
        QTest::newRow("up from language lights back") << ltr << Model{0, false} << int(Qt::Key_Up) << back0 << Action::Handled;
        QTest::newRow("down from back") << ltr << back0 << int(Qt::Key_Down) << Model{0, false} << Action::Handled;
        // Up on the back button is the only vertical key in the table that passes on to the
        // navigator.
        QTest::newRow("up on back passes on") << ltr << back0 << int(Qt::Key_Up) << back0 << Action::PassOn;
        QTest::newRow("select on back closes") << ltr << back0 << int(Qt::Key_Select) << back0 << Action::Close;
        QTest::newRow("escape closes") << ltr << Model{2, false} << int(Qt::Key_Escape) << Model{2, false} << Action::Close;
        // Back closes the page under right-to-left as well, so closing does not depend on
        // direction.
        QTest::newRow("back closes") << rtl << Model{1, false} << int(Qt::Key_Back) << Model{1, false} << Action::Close;
        QTest::newRow("ok on language") << ltr << Model{0, false} << int(Qt::Key_Return) << Model{0, false} << Action::ToggleLanguage;
        QTest::newRow("ok on update") << rtl << Model{1, false} << int(Qt::Key_Enter) << Model{1, false} << Action::CheckUpdate;
        QTest::newRow("ok on sign-out") << ltr << Model{2, false} << int(Qt::Key_Return) << Model{2, false} << Action::SignOut;
        QTest::newRow("left passes on") << ltr << Model{1, false} << int(Qt::Key_Left) << Model{1, false} << Action::PassOn;
        QTest::newRow("right passes on, Arabic") << rtl << Model{1, false} << int(Qt::Key_Right) << Model{1, false} << Action::PassOn;
    }
    // Calls SettingsFocus::next directly, with no widget, so only the transition function is
    // exercised.
    void keys()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(Model, from);
        QFETCH(int, key);
        QFETCH(Model, to);
        QFETCH(Action, action);
        const SettingsFocus::Result r = SettingsFocus::next(from, key, direction);
        QCOMPARE(r.focus, to);
        QCOMPARE(r.action, action);
    }

    void storedValues()
    {
        World w(QStringLiteral("en_US"), QStringLiteral("2026-03-02T12:03:04"));
        QVERIFY(w.screen);
        QCOMPARE(w.screen->appBar()->titleLabel()->text(), QStringLiteral("Settings"));
        QCOMPARE(w.screen->profileRow()->owner(), QStringLiteral("Nadia Haddad"));
        QVERIFY(w.screen->profileRow()->showsTvIcon());
        QCOMPARE(w.screen->deviceRow()->value(), QStringLiteral("Salon TV"));
        QVERIFY(w.screen->expiryRow());
        // The stored timestamp is shown as year/month/day with its time of day dropped.
        QCOMPARE(w.screen->expiryRow()->value(), QStringLiteral("2026/03/02"));
        // The language action shows the name of the language it would switch to, here the Arabic
        // one, since the page is in English.
        QCOMPARE(w.screen->action(0)->value(), QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064A\u0629"));
        QCOMPARE(w.screen->action(1)->value(), QStringLiteral("v02.11"));
        // The sign-out action shows the stored device label, and it is drawn as a danger action.
        QCOMPARE(w.screen->action(2)->value(), QStringLiteral("Salon TV"));
        QVERIFY(w.screen->action(2)->isDanger());
        QCOMPARE(w.screen->footer()->text(), QStringLiteral("RUVO \u2014 v02.11"));
    }

    // An unpaired World: the owner and device rows fall back to an em dash, while the sign-out
    // action's value is left empty.
    void missingValues()
    {
        World w(QStringLiteral("en_US"), std::nullopt, false);
        QCOMPARE(w.screen->profileRow()->owner(), QStringLiteral("\u2014"));
        QCOMPARE(w.screen->deviceRow()->value(), QStringLiteral("\u2014"));
        // No expiry: neither the row nor the countdown.
        QVERIFY(!w.screen->expiryRow());
        QVERIFY(!w.screen->countdown());
        QCOMPARE(w.screen->action(2)->value(), QString());
    }

    // The chips run days, hours, minutes, seconds, each at least two digits. The second list is
    // what one clock second later should show.
    void countdown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("secondLater");
        QTest::newRow("1d 2h 3m 4s") << "en_US" << "2026-03-02T12:03:04"
                                    << QStringList{"01d", "02h", "03m", "04s"} << QStringList{"01d", "02h", "03m", "03s"};
        QTest::newRow("Arabic keeps Latin digits")
            << "ar_SA" << "2026-03-02T12:03:04"
            << QStringList{"01\u064A", "02\u0633", "03\u062F", "04\u062B"}
            << QStringList{"01\u064A", "02\u0633", "03\u062F", "03\u062B"};
        // An expiry already past clamps to zeros, and it still reads zeros a second later.
        QTest::newRow("in the past") << "en_US" << "2026-02-01T00:00:00"
                                     << QStringList{"00d", "00h", "00m", "00s"} << QStringList{"00d", "00h", "00m", "00s"};
        // From kNow to this expiry is exactly 299 days, so the day chip grows past two digits. One
        // second later the count borrows all the way down: 298d 23h 59m 59s.
        QTest::newRow("hundreds of days") << "en_US" << "2026-12-25T10:00:00"
                                          << QStringList{"299d", "00h", "00m", "00s"} << QStringList{"298d", "23h", "59m", "59s"};
    }
    void countdown()
    {
        QFETCH(QString, language);
        QFETCH(QString, expiry);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, secondLater);
        World w(language, expiry);
        QVERIFY(w.screen->countdown());
        // A copy of the row's chips. The loop below first checks that the table itself ends each
        // chip with the current translation of its suffix.
        QStringList expected = chips;
        // The suffixes are the translations of the day, hour, minute and second keys.
        const QStringList suffixes{i18n::tr("days_short"), i18n::tr("hours_short"), i18n::tr("minutes_short"),
                                   i18n::tr("seconds_short")};
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(chips[i].endsWith(suffixes[i]), qPrintable(chips[i] + " / " + suffixes[i]));
        }
        QCOMPARE(w.screen->countdown()->texts(), expected);
        // The date is written the same way in both languages.
        QVERIFY(w.screen->expiryRow()->value().contains(QRegularExpression(QStringLiteral("^[0-9]{4}/[0-9]{2}/[0-9]{2}$"))));
        // Chips always left to right.
        QCOMPARE(w.screen->countdown()->layoutDirection(), Qt::LeftToRight);
        // A second later on the clock, the next tick shows it.
        w.clock->advanceMs(1000);
        // The tick comes from the page's timer, while the time comes from the manual clock. The
        // long timeout allows for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(w.screen->countdown()->texts(), secondLater, 20000);
    }

    void focusWalkAndBack()
    {
        World w(QStringLiteral("en_US"));
        // The page gives its focus to the language action when it opens.
        QTRY_VERIFY(w.screen->hasFocus());
        QVERIFY(w.screen->action(0)->isFocused());
        w.key(Qt::Key_Up);
        QVERIFY(w.screen->appBar()->backButton()->isFocused());
        QVERIFY(!w.screen->action(0)->isFocused());
        w.key(Qt::Key_Down);
        QVERIFY(!w.screen->appBar()->backButton()->isFocused());
        QVERIFY(w.screen->action(0)->isFocused());
        // Three presses of Down from action 0: two reach the sign-out action, and the third stays
        // there.
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Down);
        QCOMPARE(w.screen->focusModel(), (Model{2, false}));
        QVERIFY(w.screen->action(2)->isFocused());
        // Back to the language action and onto the back button, which closes the page.
        w.key(Qt::Key_Up);
        w.key(Qt::Key_Up);
        w.key(Qt::Key_Up);
        QVERIFY(w.screen->focusModel().back);
        // Return on the back button closes the page, leaving only the hub.
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/tv")});
    }

    void escapeAndBackClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("back") << int(Qt::Key_Back);
    }
    void escapeAndBackClose()
    {
        QFETCH(int, key);
        // Arabic here shows that closing with either key does not depend on the right-to-left
        // direction.
        World w(QStringLiteral("ar_SA"));
        QTRY_VERIFY(w.screen->hasFocus());
        w.key(key);
        QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/tv")});
    }

    void languageSwitchesBothWays()
    {
        World w(QStringLiteral("ar_SA"), QStringLiteral("2026-03-02T12:03:04"));
        QTRY_VERIFY(w.screen->hasFocus());
        QCOMPARE(w.screen->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(w.screen->action(0)->value(), QStringLiteral("English"));
        // Return on the language action toggles the language through SettingsCubit.
        w.key(Qt::Key_Return);
        QCOMPARE(w.holders.get<SettingsCubit>()->state()->uiLanguage, QStringLiteral("en_US"));
        QTRY_COMPARE(w.screen->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(w.screen->action(0)->value(), QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064A\u0629"));
        QCOMPARE(w.screen->action(0)->label(), QStringLiteral("Change Language"));
        // The countdown is still there after the switch and shows its first chip with the English
        // suffix.
        QCOMPARE(w.screen->countdown()->texts().first(), QStringLiteral("01d"));
        // The focus stays on the language action; the keys go on from it.
        QCOMPARE(w.screen->focusModel(), (Model{0, false}));
        QTRY_VERIFY(w.screen->hasFocus());
        w.key(Qt::Key_Return);
        QCOMPARE(w.holders.get<SettingsCubit>()->state()->uiLanguage, QStringLiteral("ar_SA"));
        QTRY_COMPARE(w.screen->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(w.screen->action(0)->value(), QStringLiteral("English"));
        // A tap switches it too, without moving the focus.
        w.key(Qt::Key_Down);
        QTest::mouseClick(w.screen->action(0)->parentWidget(), Qt::LeftButton);
        QCOMPARE(w.holders.get<SettingsCubit>()->state()->uiLanguage, QStringLiteral("en_US"));
        QCOMPARE(w.screen->focusModel(), (Model{1, false}));
    }

    void languageSwitchAndTheParentsLanguage_data()
    {
        QTest::addColumn<bool>("childSelected");
        QTest::addColumn<QString>("parentLanguage"); // remembered after the switch
        QTest::newRow("no child: the parent's choice") << false << "en_US";
        QTest::newRow("a child's turn: not the parent's") << true << "ar_SA";
    }
    // Paired in Arabic, switched to English in settings: a child's turn that ends (the kid home
    // restores the parent's language) comes back to English, unless the switch was made by a child.
    void languageSwitchAndTheParentsLanguage()
    {
        QFETCH(bool, childSelected);
        QFETCH(QString, parentLanguage);
        World w(QStringLiteral("ar_SA"));
        SettingsCubit *settings = w.holders.get<SettingsCubit>();
        // Arabic is recorded as the parent's language before the switch, so the test can see
        // whether the switch replaces it.
        settings->rememberAsParentLanguage();
        // With a child selected, the switch counts as the child's and must leave the remembered
        // parent language unchanged.
        if (childSelected) {
            FamilyMember child;
            child.id = 12;
            w.holders.get<SelectedChildCubit>()->select(child);
        }
        QTRY_VERIFY(w.screen->hasFocus());
        w.key(Qt::Key_Return);
        QCOMPARE(settings->state()->uiLanguage, QStringLiteral("en_US"));
        QCOMPARE(LanguageLocale::getParentLanguageCode().value_or(QString()), parentLanguage);

        // A child's own language, then the end of the child's turn.
        settings->changeLanguage(QStringLiteral("fr"));
        w.holders.get<SelectedChildCubit>()->clear();
        settings->restoreParentLanguage();
        QCOMPARE(settings->state()->uiLanguage, parentLanguage);
        QCOMPARE(getSavedLanguageCode(), parentLanguage);
    }

    void updateCheckShowsTheSoftToast()
    {
        World w(QStringLiteral("en_US"));
        // The spy is attached before the key press so it cannot miss the single request.
        QSignalSpy toasts(&ToastBus::instance(), &ToastBus::requested);
        QTRY_VERIFY(w.screen->hasFocus());
        // Down to the update action, then OK.
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Return);
        QCOMPARE(toasts.count(), 1);
        // The toast's arguments are read by position: 1 is the kind, 2 the title and 3 the
        // message. Argument 0 is not checked.
        QCOMPARE(toasts.at(0).at(1).value<ToastBus::Kind>(), ToastBus::Kind::Soft);
        QCOMPARE(toasts.at(0).at(2).toString(), i18n::tr(QStringLiteral("up_to_date")));
        QCOMPARE(toasts.at(0).at(3).toString(), i18n::tr(QStringLiteral("up_to_date_msg")));
    }

    void signOut_data()
    {
        // The status the deactivate call answers with; 0 stops the server instead.
        QTest::addColumn<int>("deactivateStatus"); // 0: the backend cannot be reached
        QTest::newRow("backend agrees") << 200;
        QTest::newRow("backend refuses") << 500;
        QTest::newRow("no backend") << 0;
    }
    void signOut()
    {
        QFETCH(int, deactivateStatus);
        World w(QStringLiteral("en_US"), QStringLiteral("2026-03-02T12:03:04"));
        if (deactivateStatus) w.server.script("POST", QStringLiteral("/api/devices/deactivate"),
                                              ScriptReply::json("{}", deactivateStatus));
        else w.server.stop();
        FamilyMember child;
        child.id = 12;
        // A child is selected so the test can check that sign-out clears it.
        w.holders.get<SelectedChildCubit>()->select(child);
        const QStringList before = keysOf(w.store);
        // The six keys that make up the device session; sign-out must remove exactly these.
        const QStringList session{"device_label", "device_pin_enabled", "device_token", "iptv_expires_at", "owner_name",
                                  "user"};
        // Each session key must exist beforehand, or its absence afterwards would prove nothing.
        for (const QString &k : session) QVERIFY2(before.contains(k), qPrintable(k));
        QTRY_VERIFY(w.screen->hasFocus());
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Return);
        auto *dialog = qobject_cast<ConfirmDialog *>(w.nav->topDialog());
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Sign Out"));
        QCOMPARE(dialog->message(), i18n::tr(QStringLiteral("sign_out_confirm")));
        Screenshot::save(&w.window, QStringLiteral("settings-sign-out-en"));
        // Yes lies on the start side: left in English.
        w.key(Qt::Key_Left);
        QCOMPARE(dialog->selected(), ConfirmDialog::kYes);
        w.key(Qt::Key_Return);

        // Whatever the backend answered, including a refusal or no answer at all, only the pairing
        // page is left on the stack.
        QTRY_COMPARE(w.nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")});
        // Exactly the device session's keys are gone.
        QStringList expected = before;
        for (const QString &k : session) expected.removeAll(k);
        QCOMPARE(keysOf(w.store), expected);
        QVERIFY(!LocaleApi::getDeviceToken());
        // The parent PIN is not part of the session and stays readable.
        QCOMPARE(w.store->readText(QStringLiteral("parent_pin")), std::optional<QString>(QStringLiteral("1357")));
        QVERIFY(!w.holders.get<SelectedChildCubit>()->state()->member);
        // The backend was asked with the token that was stored.
        if (deactivateStatus) {
            QTRY_COMPARE(w.server.requestsTo(QStringLiteral("/api/devices/deactivate")).size(), 1);
            const RecordedRequest r = w.server.requestsTo(QStringLiteral("/api/devices/deactivate")).first();
            QCOMPARE(r.method, QByteArray("POST"));
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok-1"));
        }
    }

    void signOutAnsweredNoChangesNothing()
    {
        World w(QStringLiteral("ar_SA"), QStringLiteral("2026-03-02T12:03:04"));
        FamilyMember child;
        child.id = 12;
        w.holders.get<SelectedChildCubit>()->select(child);
        // A dump of the whole store, compared byte for byte after the dialog, to show that
        // answering No wrote nothing.
        const QByteArray before = QByteArray::fromStdString(w.store->content().dump());
        QTRY_VERIFY(w.screen->hasFocus());
        // A tap on the sign-out action asks too.
        QTest::mouseClick(w.screen->action(2)->parentWidget(), Qt::LeftButton);
        auto *dialog = qobject_cast<ConfirmDialog *>(w.nav->topDialog());
        QVERIFY(dialog);
        // The dialog opens on No, so Return right away answers No.
        QCOMPARE(dialog->selected(), ConfirmDialog::kNo);
        w.key(Qt::Key_Return);
        QTRY_VERIFY(!w.nav->isDialogOpen());
        // Both pages remain, and the settings page is still on top.
        QCOMPARE(w.nav->stackRouteNames(), (QStringList{QStringLiteral("/tv"), QStringLiteral("/settings")}));
        QCOMPARE(QByteArray::fromStdString(w.store->content().dump()), before);
        QVERIFY(w.holders.get<SelectedChildCubit>()->state()->member);
        QVERIFY(w.server.requestsTo(QStringLiteral("/api/devices/deactivate")).isEmpty());
        // The keys go on from the sign-out action.
        QTRY_VERIFY(w.screen->hasFocus());
        // Because the tap never moved the focus, after the dialog the focus is back on the
        // language action, and Down goes on to update.
        QCOMPARE(w.screen->focusModel(), (Model{0, false}));
        w.key(Qt::Key_Down);
        QCOMPARE(w.screen->focusModel(), (Model{1, false}));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en_US";
        QTest::newRow("ar") << "ar_SA";
    }
    void screenshots()
    {
        QFETCH(QString, language);
        World w(language, QStringLiteral("2026-03-02T12:03:04"));
        QTRY_VERIFY(w.screen->hasFocus());
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Down);
        // Animations are brought to their end so the saved picture does not depend on timing.
        w.screen->finishAnimations();
        // The file name takes the first two letters of the language code, for example settings-en.
        Screenshot::save(&w.window, QStringLiteral("settings-%1").arg(language.left(2)));
    }

    void keyWalk_data()
    {
        // Adds the language rows that keyWalk fetches as its language column.
        KeyWalk::languageRows();
    }
    // The back button and the three actions tried with each key of the remote: back closes the
    // page, the language flips under the walk, the sign-out question is closed again; the
    // sideways keys, and up on the back button, travel on.
    void keyWalk()
    {
        QFETCH(QString, language);
        World w(language);
        QTRY_VERIFY(w.screen->hasFocus());
        // A QPointer, so position can tell when the page has been closed and deleted.
        QPointer<SettingsScreen> screen = w.screen;
        KeyWalk walk;
        walk.nav = w.nav;
        // Starts each walk from a fresh settings page over the hub, updating both pointers and
        // waiting until it holds focus.
        walk.start = [&] {
            w.nav->replaceAllNamed(QString::fromLatin1(Routes::tv));
            auto pushed = w.nav->pushNamed(QString::fromLatin1(Routes::settings));
            Q_UNUSED(pushed);
            screen = w.screen = qobject_cast<SettingsScreen *>(w.nav->currentPage());
            [[maybe_unused]] const bool focused = QTest::qWaitFor([&] { return screen && screen->hasFocus(); });
        };
        // Names the focused place, or returns an empty string once the page is gone, for instance
        // after back closed it.
        walk.position = [&] {
            if (!screen) return QString();
            const Model f = screen->focusModel();
            return f.back ? QStringLiteral("back button") : QStringLiteral("action %1").arg(f.index);
        };
        // Mirrors the PassOn rows of the keys table: the sideways keys anywhere, and Up only on
        // the back button.
        walk.passesOn = [](const QString &at, int key) {
            return key == Qt::Key_Left || key == Qt::Key_Right || (at == QLatin1String("back button") && key == Qt::Key_Up);
        };
        const QStringList problems = walk.run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // One place for the back button plus one for each action.
        QCOMPARE(walk.visited.size(), 1 + SettingsFocus::kActions);
        // Nothing was signed out on the way.
        QVERIFY(LocaleApi::getDeviceToken().has_value());
    }
};

// Generates main(), which creates the QApplication the widgets need and runs every slot of
// tst_Settings.
QTEST_MAIN(tst_Settings)
#include "tst_Settings.moc"
