/*
 * Checks the settings and profile holders and the update check against a fresh temporary store per
 * case. SettingsCubit's language is tested as stored under "language_code", applied to the
 * Translator singleton and emitted to listeners; a parent language can be remembered and later
 * restored. ProfileCubit's PIN check is tested against a stored "parent_pin" or the build default,
 * and UpdateService's button and launch checks against toast requests. Each case opens its store
 * before making a holder, so the holder reads that store.
 */
#include "BuildConfig.h"
#include "helpers/Translator.h"
#include "logic/cubits/ProfileCubit.h"
#include "logic/cubits/SettingsCubit.h"
#include "logic/update/UpdateService.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/ToastBus.h"
#include "support/TempStore.h"

#include <QSignalSpy>
#include <QTest>

class tst_SettingsProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshStoreIsArabic();
    void changeLanguageStoresSwitchesAndEmits();
    void parentLanguageRoundTrip();
    void checkPin_data();
    void checkPin();
    void updateService();
};

void tst_SettingsProfile::freshStoreIsArabic()
{
    // An empty store is opened before the cubit is made, so both the saved code and the cubit's
    // first state show the fallback "ar_SA".
    TempStore store;
    store.awaitOpen();
    QCOMPARE(getSavedLanguageCode(), QStringLiteral("ar_SA"));
    SettingsCubit cubit;
    QCOMPARE(cubit.state()->uiLanguage, QStringLiteral("ar_SA"));
}

void tst_SettingsProfile::changeLanguageStoresSwitchesAndEmits()
{
    TempStore store;
    KeyValueStore *app = store.awaitOpen();
    SettingsCubit cubit;
    QStringList seen;
    QObject context;
    cubit.listen(&context, [&](const SettingsState &s) { seen << s.uiLanguage; });
    cubit.changeLanguage(QStringLiteral("en_US"));
    // Every emit reaches listeners, also one with the same value.
    cubit.changeLanguage(QStringLiteral("en_US"));
    QCOMPARE(seen, (QStringList{QStringLiteral("en_US"), QStringLiteral("en_US")}));
    // The choice is stored in the app store, applied to the Translator, and en_US reads as left to
    // right.
    QCOMPARE(app->readText(QStringLiteral("language_code")).value_or(QString()), QStringLiteral("en_US"));
    QCOMPARE(Translator::instance().currentLocale()->name(), QStringLiteral("en_US"));
    QVERIFY(!Translator::instance().isRightToLeft());
    store.flush();
    // After a flush the key shows up in app.gs as JSON text.
    QVERIFY(store.readFile(QStringLiteral("app.gs")).contains("\"language_code\":\"en_US\""));
}

void tst_SettingsProfile::parentLanguageRoundTrip()
{
    TempStore store;
    KeyValueStore *app = store.awaitOpen();
    SettingsCubit cubit;
    int emits = 0;
    QObject context;
    cubit.listen(&context, [&](const SettingsState &) { ++emits; });

    // Never paired: nothing to restore, nothing changes.
    cubit.restoreParentLanguage();
    QCOMPARE(emits, 0);
    QVERIFY(!app->contains(QStringLiteral("language_code")));

    cubit.changeLanguage(QStringLiteral("en_US"));
    // This copies the current language, en_US, under "parent_language_code".
    cubit.rememberAsParentLanguage();
    QCOMPARE(app->readText(QStringLiteral("parent_language_code")).value_or(QString()), QStringLiteral("en_US"));
    cubit.changeLanguage(QStringLiteral("ur")); // a child's own language
    // "ur" switches the Translator to right to left, which shows that the child's language really
    // took effect before the restore.
    QVERIFY(Translator::instance().isRightToLeft());
    cubit.restoreParentLanguage();
    QCOMPARE(cubit.state()->uiLanguage, QStringLiteral("en_US"));
    QCOMPARE(getSavedLanguageCode(), QStringLiteral("en_US"));
}

void tst_SettingsProfile::checkPin_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The build default is accepted only while no "parent_pin" is stored, and only as an exact
    // match: the same digits with a trailing space are refused.
    const QString def = QString::fromLatin1(BuildConfig::defaultParentPin);
    QTest::newRow("default pin") << QString() << def << true;
    QTest::newRow("default pin with a space") << QString() << def + QLatin1Char(' ') << false;
    QTest::newRow("wrong pin") << QString() << QStringLiteral("0000") << false;
    QTest::newRow("stored pin") << QStringLiteral("1357") << QStringLiteral("1357") << true;
    QTest::newRow("default no longer works") << QStringLiteral("1357") << def << false;
}

void tst_SettingsProfile::checkPin()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TempStore store;
    KeyValueStore *app = store.awaitOpen();
    // An empty stored value means the key is never written, so the default applies.
    if (!stored.isEmpty()) app->write(QStringLiteral("parent_pin"), stored.toStdString());
    ProfileCubit cubit;
    QCOMPARE(cubit.checkPin(typed), accepted);
    // This also fixes the build default's value, so a changed default fails every row.
    QCOMPARE(QString::fromLatin1(BuildConfig::defaultParentPin), QStringLiteral("9468"));
}

void tst_SettingsProfile::updateService()
{
    TempStore store;
    store.awaitOpen();
    // The locale is set to en_US so that the toast texts compared below are the English ones.
    Translator::instance().setLocale(localeFromCode(QStringLiteral("en_US")));
    // The spy records each toast request; argument 1 is the kind, 2 the title and 3 the message.
    QSignalSpy spy(&ToastBus::instance(), &ToastBus::requested);
    // Each button press asks for a toast, so two presses give two requests.
    UpdateService::checkFromButton(this);
    UpdateService::checkFromButton(this);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(1).value<ToastBus::Kind>(), ToastBus::Kind::Soft);
    QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("Up to date"));
    QCOMPARE(spy.at(0).at(3).toString(), QStringLiteral("You have the latest version."));
    QVERIFY(!UpdateService::launchChecked());
    // launchChecked is false before and true after; calling it twice raises no error.
    UpdateService::checkOnLaunch(this);
    UpdateService::checkOnLaunch(this);
    QVERIFY(UpdateService::launchChecked());
    QCOMPARE(spy.size(), 2); // the launch check shows nothing
}

QTEST_GUILESS_MAIN(tst_SettingsProfile)
#include "tst_SettingsProfile.moc"
