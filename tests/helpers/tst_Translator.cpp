/*
 * Tests the Translator helper, its locale functions and the two translation tables that
 * `AppTranslations::keys()` returns. Each data-driven slot pairs a `_data` method that builds rows
 * with a slot that fetches one row. That slot makes a fresh Translator, applies the row's locale
 * through `applyLocale` and compares what `translate` returns. Other slots read the tables
 * directly through `table` and `textOf` to check that both tables hold one key list in one order,
 * with non-blank texts and matching placeholder names. Only `freeFunctionsUseTheProcessTranslator`
 * touches `Translator::instance()`; every other slot uses a local Translator, so no locale carries
 * from one row to the next.
 */
#include "helpers/AppLocale.h"
#include "helpers/AppTranslations.h"
#include "helpers/Translator.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using Params = QList<QPair<QString, QString>>;

namespace {

// "-" stands for "no locale set".
const QString kNoLocale = u"-"_s;

// Any code except the `kNoLocale` marker, including the empty string, goes through
// `localeFromCode` and so sets a locale. A translator given the marker keeps its default state
// with no locale at all, which returns keys untranslated.
void applyLocale(Translator &translator, const QString &code)
{
    if (code != kNoLocale)
        translator.setLocale(localeFromCode(code));
}

// Finds a table by its name with a linear scan. A name that matches no table stops the whole run
// through `qFatal` instead of failing one check, so callers pass only `en_US` or `ar_SA`, the two
// names that `tablesHoldTheSameKeysInTheListedOrder` requires.
const AppTranslations::Table &table(const QString &name)
{
    for (const auto &[tableName, rows] : AppTranslations::keys()) {
        if (tableName == name)
            return rows;
    }
    // `qFatal` does not return, so no value is needed after it.
    qFatal("no table %s", qPrintable(name));
}

// Reads the raw table and bypasses the Translator and its fallbacks. A key missing from the table
// gives an empty string, which then fails the comparison in `fixedWording` instead of silently
// matching the key.
QString textOf(const QString &tableName, const QString &key)
{
    for (const auto &[rowKey, text] : table(tableName)) {
        if (rowKey == key)
            return text;
    }
    return {};
}

// Collects the distinct names that follow an '@' and are made of lowercase ASCII letters. For
// example, "Page @current of @total" gives {current, total}. A name used twice counts once, and a
// digit, an underscore or a capital ends the name, so "@name_2" gives {name}.
QSet<QString> placeholdersIn(const QString &text)
{
    // Static, so the pattern is compiled once and reused by every call.
    static const QRegularExpression placeholder(u"@([a-z]+)"_s);
    QSet<QString> names;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

} // namespace

class tst_Translator final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lookup_data();
    void lookup();
    void freeFunctionsUseTheProcessTranslator();
    void placeholders_data();
    void placeholders();
    void emptyParamsEqualPlainLookup_data();
    void emptyParamsEqualPlainLookup();
    void tablesHoldTheSameKeysInTheListedOrder();
    void fixedWording_data();
    void fixedWording();
    void everyTextIsPresentAndPlaceholdersMatch();
    void headersAndHintsFollowTheirForm();
    void splitsLocaleCodes_data();
    void splitsLocaleCodes();
    void rightToLeftLanguages_data();
    void rightToLeftLanguages();
};

// These rows set the fallback rule. A language that has a table matches whatever the country, so
// ar_EG gets the Arabic text. Any other language, an empty code or a right-to-left language
// without a table gets English. With no locale at all, the key itself comes back.
void tst_Translator::lookup_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("arabic exact") << u"ar_SA"_s << u"yes"_s << u"نعم"_s;
    QTest::newRow("arabic without country") << u"ar"_s << u"yes"_s << u"نعم"_s;
    QTest::newRow("arabic other country") << u"ar_EG"_s << u"yes"_s << u"نعم"_s;
    QTest::newRow("english exact") << u"en_US"_s << u"yes"_s << u"Yes"_s;
    QTest::newRow("english without country") << u"en"_s << u"yes"_s << u"Yes"_s;
    QTest::newRow("english other country") << u"en_GB"_s << u"yes"_s << u"Yes"_s;
    QTest::newRow("unknown language") << u"fr"_s << u"yes"_s << u"Yes"_s;
    QTest::newRow("unknown language with country") << u"fr_FR"_s << u"movies"_s << u"Movies"_s;
    QTest::newRow("right-to-left language without a table") << u"ur"_s << u"yes"_s << u"Yes"_s;
    // An empty code still sets a locale, with empty language and country, so the English fallback
    // applies; the "no locale" row below returns the key instead.
    QTest::newRow("empty code") << u""_s << u"yes"_s << u"Yes"_s;
    QTest::newRow("no locale") << kNoLocale << u"yes"_s << u"yes"_s;
    QTest::newRow("arabic text with placeholders")
        << u"ar_SA"_s << u"page_of"_s << u"صفحة @current من @total"_s;
    // error_loading is not in either table, so every locale returns the key unchanged.
    QTest::newRow("error_loading arabic") << u"ar_SA"_s << u"error_loading"_s << u"error_loading"_s;
    QTest::newRow("error_loading english") << u"en_US"_s << u"error_loading"_s << u"error_loading"_s;
    QTest::newRow("error_loading other") << u"fr"_s << u"error_loading"_s << u"error_loading"_s;
    QTest::newRow("missing key") << u"ar_EG"_s << u"no_such_key"_s << u"no_such_key"_s;
    // The lookup is exact: "Yes" is not a key, so it comes back as it is and only happens to equal
    // the English text of "yes".
    QTest::newRow("key is case-sensitive") << u"en_US"_s << u"Yes"_s << u"Yes"_s;
    // An empty key has no row, so it comes back as an empty string.
    QTest::newRow("empty key") << u"ar_SA"_s << u""_s << u""_s;
    QTest::newRow("empty channel list, english") << u"en_US"_s << u"no_channels"_s << u"No channels"_s;
    QTest::newRow("empty channel list, arabic") << u"ar_SA"_s << u"no_channels"_s << u"لا توجد قنوات"_s;
}

void tst_Translator::lookup()
{
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // A new Translator for each row keeps one row's locale from reaching the next.
    Translator translator;
    applyLocale(translator, locale);
    QCOMPARE(translator.translate(key), expected);
}

// Uses the process-wide Translator, which `i18n::tr` reads. The spy counts `localeChanged`
// emissions, one for each `setLocale` here, since each call sets a locale that differs from the
// last. The instance is left on "ur" at the end, and no other slot in this file reads it.
void tst_Translator::freeFunctionsUseTheProcessTranslator()
{
    Translator &translator = Translator::instance();
    QSignalSpy changed(&translator, &Translator::localeChanged);

    translator.setLocale(localeFromCode(u"ar_SA"_s));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(translator.currentLocale(), (AppLocale{u"ar"_s, u"SA"_s}));
    QVERIFY(translator.isRightToLeft());
    QCOMPARE(i18n::tr(u"exit"_s), u"خروج"_s);
    // Lookup and substitution happen together: the number parameter fills @number in the Arabic
    // text.
    QCOMPARE(i18n::tr(u"stage_number"_s, {{u"number"_s, u"2"_s}}), u"المرحلة 2"_s);

    // A text taken before the switch keeps its language; the next lookup follows the new one.
    const QString kept = i18n::tr(u"close"_s);
    // `kept` is an ordinary QString taken before this switch, so it keeps the Arabic text; only
    // lookups made after the switch use English.
    translator.setLocale(localeFromCode(u"en_US"_s));
    QCOMPARE(changed.count(), 2);
    QVERIFY(!translator.isRightToLeft());
    QCOMPARE(kept, u"إغلاق"_s);
    QCOMPARE(i18n::tr(u"close"_s), u"Close"_s);

    // A child's own language without a table: English texts, right-to-left layout.
    translator.setLocale(localeFromCode(u"ur"_s));
    // Direction follows the language even when that language has no table, while its texts fall
    // back to English.
    QVERIFY(translator.isRightToLeft());
    QCOMPARE(i18n::tr(u"close"_s), u"Close"_s);

    // Default-constructed translators are separate from the process instance, so the switches
    // above do not affect them: they have no locale and report left-to-right.
    QVERIFY(!Translator().isRightToLeft());
    QVERIFY(!Translator().currentLocale().has_value());
}

// Each pair replaces @name with its value, in list order. A pair whose name does not appear
// changes nothing, and a placeholder with no pair stays literal. A pair with an empty name is
// skipped. Substitution also runs on a key that comes back untranslated.
void tst_Translator::placeholders_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("expected");

    const Params page{{u"current"_s, u"3"_s}, {u"total"_s, u"12"_s}};
    QTest::newRow("page english") << u"en_US"_s << u"page_of"_s << page << u"Page 3 of 12"_s;
    QTest::newRow("page arabic") << u"ar_SA"_s << u"page_of"_s << page << u"صفحة 3 من 12"_s;
    QTest::newRow("name english")
        << u"en_US"_s << u"enter_pin_for"_s << Params{{u"name"_s, u"Sara"_s}} << u"Enter the PIN for Sara"_s;
    QTest::newRow("name arabic")
        << u"ar_SA"_s << u"enter_pin_for"_s << Params{{u"name"_s, u"سارة"_s}} << u"أدخل رمز سارة"_s;
    QTest::newRow("count")
        << u"en_US"_s << u"points_to_next_reward"_s << Params{{u"count"_s, u"12"_s}}
        << u"12 pts to next reward"_s;
    QTest::newRow("absent placeholder changes nothing")
        << u"en_US"_s << u"yes"_s << Params{{u"name"_s, u"Sara"_s}} << u"Yes"_s;
    QTest::newRow("placeholder without parameter stays")
        << u"en_US"_s << u"page_of"_s << Params{{u"current"_s, u"3"_s}} << u"Page 3 of @total"_s;
    QTest::newRow("nameless parameter ignored")
        << u"en_US"_s << u"enter_pin_for"_s << Params{{QString(), u"X"_s}} << u"Enter the PIN for @name"_s;
    // hello_@name is in no table, so the key comes back, and its @name is then replaced with the
    // value.
    QTest::newRow("missing key still substituted")
        << u"en_US"_s << u"hello_@name"_s << Params{{u"name"_s, u"Ali"_s}} << u"hello_Ali"_s;
    // Without a locale the key comes back, and substitution runs on it; page_of has no '@', so
    // nothing changes.
    QTest::newRow("no locale substitutes into the key")
        << kNoLocale << u"page_of"_s << page << u"page_of"_s;

    // A value is inserted as it is: the same parameter never rescans it...
    QTest::newRow("value holding its own placeholder")
        << u"en_US"_s << u"enter_pin_for"_s << Params{{u"name"_s, u"@name"_s}} << u"Enter the PIN for @name"_s;
    // ...but parameters apply in order, so a later one does replace what an earlier value brought in.
    QTest::newRow("later parameter reaches earlier value")
        << u"en_US"_s << u"page_of"_s << Params{{u"current"_s, u"@total"_s}, {u"total"_s, u"12"_s}}
        << u"Page 12 of 12"_s;
    // Trace: total=12 goes first and turns "@total" into 12, giving "Page @current of 12". Then
    // current inserts "@total", and no later pair is left to replace it, giving "Page @total of
    // 12".
    QTest::newRow("earlier parameter does not reach later value")
        << u"en_US"_s << u"page_of"_s << Params{{u"total"_s, u"12"_s}, {u"current"_s, u"@total"_s}}
        << u"Page @total of 12"_s;
}

void tst_Translator::placeholders()
{
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(Params, params);
    QFETCH(QString, expected);

    Translator translator;
    applyLocale(translator, locale);
    QCOMPARE(translator.translate(key, params), expected);
}

void tst_Translator::emptyParamsEqualPlainLookup_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("english") << u"en_US"_s;
    QTest::newRow("arabic") << u"ar_SA"_s;
}

// Every English key is checked under both locales, so passing an empty list is the same as calling
// the one-argument overload.
void tst_Translator::emptyParamsEqualPlainLookup()
{
    QFETCH(QString, locale);
    Translator translator;
    applyLocale(translator, locale);
    for (const auto &[key, text] : table(u"en_US"_s))
        QCOMPARE(translator.translate(key, {}), translator.translate(key));
    // An empty list leaves placeholders literal instead of removing them.
    QVERIFY(translator.translate(u"enter_pin_for"_s, {}).contains(u"@name"_s));
}

// The list spells out the single key order that both tables must share.
// `everyTextIsPresentAndPlaceholdersMatch` relies on that order, because it pairs the two tables
// by row index.
void tst_Translator::tablesHoldTheSameKeysInTheListedOrder()
{
    static const QList<QLatin1StringView> listed = {
        "parent_gate_title"_L1, "parent_gate_subtitle"_L1, "intro_next"_L1, "login"_L1,
        "invalid_credentials"_L1, "parent_login_title"_L1, "parent_login_subtitle"_L1,
        "pairing_code_invalid"_L1, "pairing_not_saved"_L1, "device_lock_title"_L1, "device_lock_subtitle"_L1, "who_is_watching"_L1,
        "select_child"_L1, "no_children_yet"_L1, "enter_pin_for"_L1, "network_error"_L1, "time_up_title"_L1,
        "time_up_message"_L1, "scan_to_register"_L1, "live_tv"_L1, "movies"_L1, "series"_L1, "favourites"_L1,
        "catch_up"_L1, "settings"_L1, "search"_L1, "latest_posts"_L1, "post_details"_L1,
        "no_posts_available"_L1, "new_series_tag"_L1, "new_movies_tag"_L1, "youtube"_L1, "comics"_L1,
        "no_storybooks"_L1, "no_youtube_channels"_L1, "no_youtube_videos"_L1, "page_of"_L1, "log_out"_L1,
        "log_out_confirm"_L1, "play"_L1, "pause"_L1, "loading"_L1, "back"_L1, "sub_short"_L1, "aud_short"_L1,
        "rewind_label"_L1, "subtitles_header"_L1, "audio_tracks_header"_L1, "track"_L1, "live_badge"_L1,
        "select_a_player"_L1, "of"_L1, "previous"_L1, "categories_header"_L1, "all_category"_L1,
        "channels_header"_L1, "no_channels"_L1, "search_channels_hint"_L1, "select_channel_to_play"_L1,
        "press_ok_on_channel"_L1, "tap_again"_L1, "no_epg_available"_L1, "now_badge"_L1,
        "search_movies_hint"_L1, "no_movies_found"_L1, "no_categories"_L1, "search_series_hint"_L1,
        "no_series_found"_L1, "search_everywhere_hint"_L1, "no_results_found"_L1, "start_typing_to_search"_L1,
        "search_loading_hint"_L1, "search_partial_load"_L1, "exit_app_confirm"_L1, "exit_not_allowed"_L1,
        "yes"_L1, "no"_L1, "tv"_L1, "games"_L1, "no_games_yet"_L1, "lets_play"_L1, "exit"_L1,
        "account_owner"_L1, "device_name"_L1, "subscription_expires"_L1, "change_language"_L1,
        "check_update"_L1, "up_to_date"_L1, "up_to_date_msg"_L1, "sign_out"_L1, "sign_out_confirm"_L1,
        "days_short"_L1, "hours_short"_L1, "minutes_short"_L1, "seconds_short"_L1, "resume_title"_L1,
        "resume_message"_L1, "resume_continue"_L1, "resume_start_over"_L1, "stage_number"_L1, "well_done"_L1,
        "next_stage"_L1, "points_to_next_reward"_L1, "happy_birthday"_L1, "days_to_birthday"_L1,
        "director"_L1, "release"_L1, "duration"_L1, "genre"_L1, "plot"_L1, "cast"_L1, "plot_header"_L1,
        "tmdb_overview"_L1, "season"_L1, "seasons_header"_L1, "episodes_header"_L1,
        "no_episodes_available"_L1, "episode"_L1, "could_not_load_content"_L1, "check_connection_retry"_L1,
        "go_back"_L1, "try_again"_L1, "sections_header"_L1, "no_movies_in_progress"_L1,
        "no_series_in_progress"_L1, "no_favourite_channels"_L1, "no_favourite_movies"_L1,
        "no_favourite_series"_L1, "search_placeholder"_L1, "trailer_badge"_L1, "close"_L1,
        "prayer_time_title"_L1, "prayer_time_message"_L1,
    };
    // The count is checked too, so an entry added to or dropped from the list itself shows up
    // here.
    QCOMPARE(listed.size(), 133);

    const auto &tables = AppTranslations::keys();
    // There are exactly two tables, English first and Arabic second. Both lookups by name and the
    // index pairing in other slots depend on this.
    QCOMPARE(tables.size(), 2);
    QCOMPARE(tables.at(0).first, u"en_US"_s);
    QCOMPARE(tables.at(1).first, u"ar_SA"_s);

    for (const auto &[name, rows] : tables) {
        QCOMPARE(rows.size(), listed.size());
        // Each row is compared by position, so a reordered table fails even when it holds the same
        // set of keys.
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i).first, QString(listed.at(i)));
    }

    // A key is lowercase letters in words joined by single underscores, with no digits and no
    // leading, trailing or doubled underscore.
    static const QRegularExpression keyForm(u"^[a-z]+(_[a-z]+)*$"_s);
    QSet<QString> seen;
    for (const QLatin1StringView key : listed) {
        QVERIFY2(keyForm.match(key).hasMatch(), key.data());
        // `seen` catches a key listed twice, which the positional comparison above would accept.
        QVERIFY2(!seen.contains(key), key.data());
        seen.insert(key);
    }
}

// Pins the exact wording, placeholders included, of selected keys in both tables. Any edit to one
// of these texts must change its row here as well.
void tst_Translator::fixedWording_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");

    QTest::newRow("parent_gate_subtitle") << u"parent_gate_subtitle"_s << u"Enter the PIN to open the app"_s
                        << u"أدخل رمز PIN لفتح التطبيق"_s;
    QTest::newRow("login") << u"login"_s << u"Login"_s
                        << u"تسجيل الدخول"_s;
    QTest::newRow("invalid_credentials") << u"invalid_credentials"_s << u"Invalid username or password"_s
                        << u"اسم المستخدم أو كلمة المرور غير صحيحة"_s;
    QTest::newRow("parent_login_title") << u"parent_login_title"_s << u"Pair This TV"_s
                        << u"ربط الجهاز"_s;
    QTest::newRow("parent_login_subtitle") << u"parent_login_subtitle"_s << u"Enter your subscription code from the website"_s
                        << u"أدخل رمز اشتراكك الظاهر في الموقع"_s;
    QTest::newRow("pairing_code_invalid") << u"pairing_code_invalid"_s << u"Check the code and try again"_s
                        << u"تحقق من الرمز وأعد المحاولة"_s;
    QTest::newRow("device_lock_subtitle") << u"device_lock_subtitle"_s << u"Enter this device's lock PIN to continue"_s
                        << u"أدخل رمز قفل هذا الجهاز للمتابعة"_s;
    QTest::newRow("who_is_watching") << u"who_is_watching"_s << u"Who's watching?"_s
                        << u"من الذي يستخدم التطبيق؟"_s;
    QTest::newRow("no_children_yet") << u"no_children_yet"_s << u"No child profiles yet — add one from the ZELKA control panel."_s
                        << u"لا يوجد أطفال بعد — أضف طفلاً بحسابك."_s;
    QTest::newRow("enter_pin_for") << u"enter_pin_for"_s << u"Enter the PIN for @name"_s
                        << u"أدخل رمز @name"_s;
    QTest::newRow("network_error") << u"network_error"_s << u"Could not connect — check your internet connection and try again"_s
                        << u"تعذّر الاتصال — تحقق من الإنترنت وحاول مرة أخرى"_s;
    QTest::newRow("time_up_title") << u"time_up_title"_s << u"Time's up!"_s
                        << u"انتهى الوقت!"_s;
    QTest::newRow("time_up_message") << u"time_up_message"_s << u"Your screen time is over for now — ask a parent for more time."_s
                        << u"انتهى وقت استخدامك الآن — اطلب من ولي الأمر وقتًا إضافيًا."_s;
    QTest::newRow("scan_to_register") << u"scan_to_register"_s << u"Scan the code. Or visit the website"_s
                        << u"امسح الرمز. أو زر الموقع"_s;
    QTest::newRow("live_tv") << u"live_tv"_s << u"Channels"_s
                        << u"القنوات"_s;
    QTest::newRow("catch_up") << u"catch_up"_s << u"Continue Watching"_s
                        << u"تابع المشاهدة"_s;
    QTest::newRow("latest_posts") << u"latest_posts"_s << u"Newest Additions"_s
                        << u"أحدث الاضافات"_s;
    QTest::newRow("post_details") << u"post_details"_s << u"Addition Details"_s
                        << u"تفاصيل الاضافة"_s;
    QTest::newRow("new_series_tag") << u"new_series_tag"_s << u"New Series"_s
                        << u"جديد المسلسلات"_s;
    QTest::newRow("new_movies_tag") << u"new_movies_tag"_s << u"New Movies"_s
                        << u"جديد الافلام"_s;
    QTest::newRow("comics") << u"comics"_s << u"Storybooks"_s
                        << u"القصص المصورة"_s;
    QTest::newRow("page_of") << u"page_of"_s << u"Page @current of @total"_s
                        << u"صفحة @current من @total"_s;
    QTest::newRow("log_out_confirm") << u"log_out_confirm"_s << u"Log out of the parent account on this device?"_s
                        << u"هل تريد تسجيل الخروج من حساب ولي الأمر من على هذا الجهاز؟"_s;
    QTest::newRow("sub_short") << u"sub_short"_s << u"SUB"_s
                        << u"ترجمة"_s;
    QTest::newRow("aud_short") << u"aud_short"_s << u"AUD"_s
                        << u"صوت"_s;
    QTest::newRow("rewind_label") << u"rewind_label"_s << u"-10s"_s
                        << u"-10 ث"_s;
    QTest::newRow("live_badge") << u"live_badge"_s << u"LIVE"_s
                        << u"مباشر"_s;
    QTest::newRow("select_a_player") << u"select_a_player"_s << u"Select a player..."_s
                        << u"اختر مشغلاً..."_s;
    QTest::newRow("previous") << u"previous"_s << u"Prev"_s
                        << u"السابق"_s;
    QTest::newRow("all_category") << u"all_category"_s << u"All"_s
                        << u"الجميع"_s;
    QTest::newRow("press_ok_on_channel") << u"press_ok_on_channel"_s << u"Press OK on a channel"_s
                        << u"اضغط موافق على إحدى القنوات"_s;
    QTest::newRow("tap_again") << u"tap_again"_s << u"tap again"_s
                        << u"اضغط مرة أخرى"_s;
    QTest::newRow("now_badge") << u"now_badge"_s << u"NOW"_s
                        << u"الآن"_s;
    QTest::newRow("search_loading_hint") << u"search_loading_hint"_s << u"Just a moment! ... RUVO is searching"_s
                        << u"انتظر لحظة! ... روفو تبحث"_s;
    QTest::newRow("search_partial_load") << u"search_partial_load"_s << u"Some content could not be loaded — try searching again."_s
                        << u"تعذر تحميل بعض المحتوى — حاول البحث مرة أخرى."_s;
    QTest::newRow("exit_app_confirm") << u"exit_app_confirm"_s << u"Do you want to exit the app?"_s
                        << u"هل تريد الخروج من التطبيق؟"_s;
    QTest::newRow("exit_not_allowed") << u"exit_not_allowed"_s << u"You don't have permission to close the app."_s
                        << u"لا تملك صلاحية غلق التطبيق."_s;
    QTest::newRow("yes") << u"yes"_s << u"Yes"_s
                        << u"نعم"_s;
    QTest::newRow("no") << u"no"_s << u"No"_s
                        << u"لا"_s;
    QTest::newRow("tv") << u"tv"_s << u"TV"_s
                        << u"التلفزيون"_s;
    QTest::newRow("lets_play") << u"lets_play"_s << u"Let's play"_s
                        << u"هيا نلعب"_s;
    QTest::newRow("up_to_date") << u"up_to_date"_s << u"Up to date"_s
                        << u"محدّث"_s;
    QTest::newRow("up_to_date_msg") << u"up_to_date_msg"_s << u"You have the latest version."_s
                        << u"أنت تستخدم أحدث إصدار."_s;
    QTest::newRow("sign_out_confirm") << u"sign_out_confirm"_s << u"This will remove this device from your account — you'll need to pair it again (or pair a different device) to use it. Continue?"_s
                        << u"سيتم إلغاء تفعيل هذا الجهاز من حسابك — ستحتاج لإعادة تفعيله مجددًا (أو تفعيل جهاز آخر) لاستخدامه. هل تريد المتابعة؟"_s;
    QTest::newRow("days_short") << u"days_short"_s << u"d"_s
                        << u"ي"_s;
    QTest::newRow("hours_short") << u"hours_short"_s << u"h"_s
                        << u"س"_s;
    QTest::newRow("minutes_short") << u"minutes_short"_s << u"m"_s
                        << u"د"_s;
    QTest::newRow("seconds_short") << u"seconds_short"_s << u"s"_s
                        << u"ث"_s;
    QTest::newRow("resume_title") << u"resume_title"_s << u"Continue Watching?"_s
                        << u"متابعة المشاهدة؟"_s;
    QTest::newRow("resume_message") << u"resume_message"_s << u"Pick up where you left off, or start over from the beginning?"_s
                        << u"هل تريد المتابعة من حيث توقفت، أم البدء من جديد؟"_s;
    QTest::newRow("resume_continue") << u"resume_continue"_s << u"Continue"_s
                        << u"متابعة"_s;
    QTest::newRow("resume_start_over") << u"resume_start_over"_s << u"Start Over"_s
                        << u"من جديد"_s;
    QTest::newRow("stage_number") << u"stage_number"_s << u"Stage @number"_s
                        << u"المرحلة @number"_s;
    QTest::newRow("well_done") << u"well_done"_s << u"Well done! 🎉"_s
                        << u"أحسنت! 🎉"_s;
    QTest::newRow("next_stage") << u"next_stage"_s << u"Next Stage"_s
                        << u"المرحلة التالية"_s;
    QTest::newRow("points_to_next_reward") << u"points_to_next_reward"_s << u"@count pts to next reward"_s
                        << u"متبقٍ @count نقطة للجائزة"_s;
    QTest::newRow("happy_birthday") << u"happy_birthday"_s << u"Happy Birthday! 🎂"_s
                        << u"يوم ميلاد سعيد! 🎂"_s;
    QTest::newRow("days_to_birthday") << u"days_to_birthday"_s << u"@count days to birthday"_s
                        << u"باقي @count يوم ليوم الميلاد"_s;
    QTest::newRow("tmdb_overview") << u"tmdb_overview"_s << u"Additional Overview"_s
                        << u"نبذة إضافية"_s;
    QTest::newRow("could_not_load_content") << u"could_not_load_content"_s << u"Could not load content"_s
                        << u"تعذر تحميل المحتوى"_s;
    QTest::newRow("check_connection_retry") << u"check_connection_retry"_s << u"Check your connection and try again"_s
                        << u"تحقق من اتصالك وحاول مرة أخرى"_s;
    QTest::newRow("trailer_badge") << u"trailer_badge"_s << u"TRAILER"_s
                        << u"إعلان"_s;
    QTest::newRow("prayer_time_title") << u"prayer_time_title"_s << u"Prayer time"_s
                        << u"حان وقت الصلاة"_s;
    QTest::newRow("prayer_time_message") << u"prayer_time_message"_s << u"It's time to pray. The app will unlock automatically after prayer time."_s
                        << u"حان الآن وقت الصلاة. سيُفتح التطبيق تلقائيًا بعد انتهاء وقت الصلاة."_s;
    QTest::newRow("movies") << u"movies"_s << u"Movies"_s << u"أفلام"_s;
    QTest::newRow("series") << u"series"_s << u"Series"_s << u"مسلسلات"_s;
    QTest::newRow("favourites") << u"favourites"_s << u"Favourites"_s << u"المفضلة"_s;
    QTest::newRow("settings") << u"settings"_s << u"Settings"_s << u"الإعدادات"_s;
    QTest::newRow("back") << u"back"_s << u"Back"_s << u"رجوع"_s;
    QTest::newRow("exit") << u"exit"_s << u"Exit"_s << u"خروج"_s;
    QTest::newRow("close") << u"close"_s << u"Close"_s << u"إغلاق"_s;
    QTest::newRow("search_placeholder") << u"search_placeholder"_s << u"Search..."_s << u"بحث..."_s;
}

void tst_Translator::fixedWording()
{
    QFETCH(QString, key);
    QFETCH(QString, english);
    QFETCH(QString, arabic);

    // Checks the raw tables first, so a failure can be told apart from a lookup fault in the
    // Translator below.
    QCOMPARE(textOf(u"en_US"_s, key), english);
    QCOMPARE(textOf(u"ar_SA"_s, key), arabic);

    Translator translator;
    // One translator switched from English to Arabic shows that `setLocale` replaces the active
    // table in place, without a new instance.
    translator.setLocale(localeFromCode(u"en_US"_s));
    QCOMPARE(translator.translate(key), english);
    translator.setLocale(localeFromCode(u"ar_SA"_s));
    QCOMPARE(translator.translate(key), arabic);
}

// For each row index: both texts are non-blank after trimming, the Arabic placeholder set equals
// the English one, and the names are drawn only from `inUse`. `QSet::contains(QSet)` is a subset
// test, so page_of's {current, total} passes. `arabic.at(i)` is indexed by the English position,
// which relies on the equal sizes and order checked in `tablesHoldTheSameKeysInTheListedOrder`.
void tst_Translator::everyTextIsPresentAndPlaceholdersMatch()
{
    static const QSet<QString> inUse = {u"name"_s, u"current"_s, u"total"_s, u"number"_s, u"count"_s};
    const AppTranslations::Table &english = table(u"en_US"_s);
    const AppTranslations::Table &arabic = table(u"ar_SA"_s);
    for (qsizetype i = 0; i < english.size(); ++i) {
        const QString &key = english.at(i).first;
        QVERIFY2(!english.at(i).second.trimmed().isEmpty(), qPrintable(key));
        QVERIFY2(!arabic.at(i).second.trimmed().isEmpty(), qPrintable(key));
        const QSet<QString> names = placeholdersIn(english.at(i).second);
        QCOMPARE(placeholdersIn(arabic.at(i).second), names);
        QVERIFY2(inUse.contains(names), qPrintable(key));
    }
}

// Every English text whose key ends in _header must be all upper case (`text == text.toUpper()`).
// Search hints must read "Search ..." in English and end in "..." in both languages.
void tst_Translator::headersAndHintsFollowTheirForm()
{
    for (const auto &[key, text] : table(u"en_US"_s)) {
        if (key.endsWith(u"_header"_s))
            QCOMPARE(text, text.toUpper());
        // search_loading_hint is left out because its English wording does not begin with "Search
        // ", as `fixedWording` pins.
        if (key.endsWith(u"_hint"_s) && key.startsWith(u"search_"_s) && key != u"search_loading_hint"_s) {
            QVERIFY2(text.startsWith(u"Search "_s) && text.endsWith(u"..."_s), qPrintable(key));
            QVERIFY2(textOf(u"ar_SA"_s, key).endsWith(u"..."_s), qPrintable(key));
        }
    }
}

// `localeFromCode` splits on '_': the first part is the language, the second is the country, and
// anything further is dropped. `name()` rejoins them and adds '_' only when the country is
// non-empty, so "ar_" gives "ar".
void tst_Translator::splitsLocaleCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("name");

    QTest::newRow("language and country") << u"ar_SA"_s << u"ar"_s << u"SA"_s << u"ar_SA"_s;
    QTest::newRow("language alone") << u"fr"_s << u"fr"_s << u""_s << u"fr"_s;
    QTest::newRow("further parts ignored") << u"en_US_POSIX"_s << u"en"_s << u"US"_s << u"en_US"_s;
    QTest::newRow("empty") << u""_s << u""_s << u""_s << u""_s;
    QTest::newRow("trailing separator") << u"ar_"_s << u"ar"_s << u""_s << u"ar"_s;
}

void tst_Translator::splitsLocaleCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, language);
    QFETCH(QString, country);
    QFETCH(QString, name);

    const AppLocale locale = localeFromCode(code);
    QCOMPARE(locale.languageCode, language);
    QCOMPARE(locale.countryCode, country);
    QCOMPARE(locale.name(), name);
}

// `isRightToLeftLanguage` takes a bare language code. The full code "ar_SA" is not recognised, so
// callers must pass `languageCode`. The empty code counts as left-to-right.
void tst_Translator::rightToLeftLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("rightToLeft");

    for (const QString &code : {u"ar"_s, u"fa"_s, u"he"_s, u"ps"_s, u"ur"_s})
        QTest::newRow(qPrintable(code)) << code << true;
    for (const QString &code : {u"en"_s, u"fr"_s, u"tr"_s, u""_s, u"ar_SA"_s})
        QTest::newRow(qPrintable(u"not "_s + code)) << code << false;
}

void tst_Translator::rightToLeftLanguages()
{
    QFETCH(QString, language);
    QFETCH(bool, rightToLeft);
    QCOMPARE(isRightToLeftLanguage(language), rightToLeft);
}

// Runs the suite under a QCoreApplication without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_Translator)
#include "tst_Translator.moc"
