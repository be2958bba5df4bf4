/*
 * Tests the key-value container on disk: recovery from missing, empty or broken data through the
 * backup, saves that replace the whole file, backup writes that skip to the newest snapshot,
 * removal of temporaries left by killed saves, one save per event-loop run, reads of unsaved
 * writes, one container per name, and protected values. Each test builds a TempStore folder, opens
 * a container with awaitOpen, writes to it, calls flush to wait for pending saves and backups,
 * then checks the files. Some state outlives a single container: pauseBackupsForTests,
 * Protector::setKeyFolder and the registry that get and app read.
 */
#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Protector.h"
#include "support/LogCapture.h"
#include "support/TempStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using Json = KeyValueStore::Json;

namespace {
// Collects the debug-log lines of one test.
QByteArray compact(const Json &value)
{
    // dump() with no indent gives the compact form with no spaces, so the result can be compared
    // byte for byte with file contents. For example, an object holding n = 1 gives {"n":1}.
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The forms a secret could take in a JSON file: raw, and escaped as a JSON string would hold it.
QList<QByteArray> plainForms(const QString &secret)
{
    const QByteArray raw = secret.toUtf8();
    // Dumping a JSON string yields it quoted and escaped. mid then strips the two quotes, so a"b
    // becomes a\"b.
    QByteArray escaped = compact(Json(secret.toStdString()));
    escaped = escaped.mid(1, escaped.size() - 2);
    QByteArray slashEscaped = escaped;
    // A writer may also escape a forward slash as \/, so this third form is checked too.
    slashEscaped.replace("/", "\\/");
    return {raw, escaped, slashEscaped};
}
} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the test of the same
// name.
class tst_KeyValueStore final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recovery_data();
    void recovery();
    void savesRewriteTheWholeFile();
#ifndef Q_OS_WIN
    // Left out on Windows, since the test keeps a reader open on the file while a save replaces
    // it.
    void aReaderSeesTheOldFileOrTheNewWhole();
#endif
    void backupWritesOnlyTheNewestSnapshot();
    void leftoversOfKilledSavesAreRemovedOnOpen_data();
    void leftoversOfKilledSavesAreRemovedOnOpen();
    void writesOfOneRunMakeOneSave();
    void laterWriteMakesAnotherSave();
    void readersSeeTheLatestWriteBeforeItIsSaved();
    void valuesSurviveReopening();
    void containersAreSeparate();
    void protectedValuesNeverStandInClear();
    void plainStoredValueIsReadAndProtectedOnNextWrite();
    void protectedValueThatCannotBeTurnedBackReadsAsAbsent();
};

void tst_KeyValueStore::recovery_data()
{
    QTest::addColumn<QByteArray>("data");     // "<none>": no data file
    QTest::addColumn<QByteArray>("backup");   // "<none>": no backup file
    QTest::addColumn<QByteArray>("expected"); // content after opening, also both files after the save
    // logged means exactly one debug-log line is expected from opening. rewritten means opening
    // leads to exactly one save, which writes expected to both files.
    QTest::addColumn<bool>("logged");
    QTest::addColumn<bool>("rewritten");

    const QByteArray none("<none>");
    // Holds a nested object, a float written as 754.0, true, null and non-ASCII text. z comes
    // before a, so the row also checks that member order and number form survive a load and a
    // save.
    const QByteArray good(R"({"z":"last","a":{"position":754.0,"n":3},"t":true,"k":null,"ar":"مرحبا"})");
    // Even with no files at all, opening saves once and writes {} to both files, with no log line.
    QTest::newRow("first run") << none << none << QByteArray("{}") << false << true;
    QTest::newRow("empty data, no backup") << QByteArray() << none << QByteArray("{}") << false << true;
    QTest::newRow("empty data, empty backup") << QByteArray() << QByteArray() << QByteArray("{}") << false << true;
    QTest::newRow("empty data, good backup") << QByteArray() << good << good << true << true;
    QTest::newRow("empty data, broken backup") << QByteArray() << QByteArray("{\"a\":") << QByteArray("{}") << true << true;
    QTest::newRow("broken data, good backup") << QByteArray("{\"a\":1,") << good << good << true << true;
    QTest::newRow("broken data, empty backup") << QByteArray("{\"a\":1,") << QByteArray() << QByteArray("{}") << true << true;
    QTest::newRow("broken data, no backup") << QByteArray("garbage") << none << QByteArray("{}") << true << true;
    // A backup that parses but is not an object, such as null or a list, is rejected like a broken
    // one, and the content falls back to {}.
    QTest::newRow("broken data, null backup") << QByteArray("{") << QByteArray("null") << QByteArray("{}") << true << true;
    QTest::newRow("broken data, list backup") << QByteArray("{") << QByteArray("[1,2]") << QByteArray("{}") << true << true;
    QTest::newRow("list data, good backup") << QByteArray("[1,2]") << good << good << true << true;
    QTest::newRow("null data, good backup") << QByteArray("null") << good << good << true << true;
    // Bytes that are not valid UTF-8 make the data count as broken, so the backup is used.
    QTest::newRow("not UTF-8, good backup") << QByteArray("{\"a\":\"\xff\xfe\"}") << good << good << true << true;
    // Sound data is taken as it is: no log line, no save, and the broken backup is left untouched,
    // which is why the backup check below depends on rewritten.
    QTest::newRow("good data, broken backup") << good << QByteArray("{") << good << false << false;
}

void tst_KeyValueStore::recovery()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, backup);
    QFETCH(QByteArray, expected);
    QFETCH(bool, logged);
    QFETCH(bool, rewritten);

    TempStore temp;
    if (data != "<none>") temp.writeFile(QStringLiteral("app.gs"), data);
    if (backup != "<none>") temp.writeFile(QStringLiteral("app.bak"), backup);
    // Created before opening, so it catches the lines logged while loading.
    LogCapture log;

    // Returns once the container has loaded. It can be null, hence the QVERIFY before any use.
    KeyValueStore *store = temp.awaitOpen();
    QVERIFY(store);
    QCOMPARE(compact(store->content()), expected);
    QCOMPARE(log.lines.size(), logged ? 1 : 0);
    temp.flush();
    QCOMPARE(store->saveCount(), rewritten ? 1 : 0);
    QCOMPARE(temp.readFile(QStringLiteral("app.gs")), expected);
    if (rewritten) QCOMPARE(temp.readFile(QStringLiteral("app.bak")), expected);
    // Checked again after flush: the save adds no log line of its own.
    QCOMPARE(log.lines.size(), logged ? 1 : 0);
}

void tst_KeyValueStore::savesRewriteTheWholeFile()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    // 500 characters make the first file much longer than the second, so any tail left by an
    // in-place write would show.
    store->write(QStringLiteral("long"), std::string(500, 'x'));
    store->write(QStringLiteral("keep"), 1);
    temp.flush();
    store->remove(QStringLiteral("long"));
    temp.flush();
    // A shorter content leaves no tail of the longer one, and nothing is appended.
    QCOMPARE(temp.readFile(QStringLiteral("app.gs")), QByteArray(R"({"keep":1})"));
    QCOMPARE(temp.readFile(QStringLiteral("app.bak")), QByteArray(R"({"keep":1})"));
    // The reported paths use native separators, so they are compared against converted paths.
    QCOMPARE(store->dataFilePath(), QDir::toNativeSeparators(temp.path(QStringLiteral("app.gs"))));
    QCOMPARE(store->backupFilePath(), QDir::toNativeSeparators(temp.path(QStringLiteral("app.bak"))));
#ifndef Q_OS_WIN
    // The 0x0FFF mask drops Qt's owner bits and keeps the user, group and other bits. The file
    // must therefore be readable and writable by its user only.
    QCOMPARE(QFile::permissions(temp.path(QStringLiteral("app.gs"))) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFile::permissions(temp.path(QStringLiteral("app.bak"))) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
#endif
}

#ifndef Q_OS_WIN
void tst_KeyValueStore::aReaderSeesTheOldFileOrTheNewWhole()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    // list holds a string that looks like an array, not a JSON array.
    const QByteArray before(R"({"list":"[1, 2, 3, 4, 5, 6, 7, 8, 9]","n":1})");
    store->write(QStringLiteral("list"), "[1, 2, 3, 4, 5, 6, 7, 8, 9]");
    store->write(QStringLiteral("n"), 1);
    temp.flush();

    // A reader that opened the file before a save (or a start killed halfway through one) keeps
    // the whole old file; the save never writes into it.
    QFile reader(temp.path(QStringLiteral("app.gs")));
    // Opened before the second save. The comparison below shows the save swapped in a new file
    // rather than writing into this one.
    QVERIFY(reader.open(QIODevice::ReadOnly));
    store->write(QStringLiteral("list"), "[9]");
    store->write(QStringLiteral("n"), 2);
    temp.flush();
    QCOMPARE(reader.readAll(), before);
    QCOMPARE(temp.readFile(QStringLiteral("app.gs")), QByteArray(R"({"list":"[9]","n":2})"));
    // Hidden is included so that any dot-named temporary would also show up. Only the two real
    // files may remain.
    QCOMPARE(QDir(temp.folder()).entryList(QDir::Files | QDir::Hidden), QStringList({"app.bak", "app.gs"}));
}
#endif

void tst_KeyValueStore::backupWritesOnlyTheNewestSnapshot()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    // Lets the first-run save from opening finish, so the counts taken next are a stable baseline.
    temp.flush();
    const int backups = store->backupCount();
    const int saves = store->saveCount();

    // A slow disk: the backup of the first save has not started while 40 more saves finish.
    KeyValueStore::pauseBackupsForTests(true);
    for (int n = 1; n <= 40; ++n) {
        store->write(QStringLiteral("n"), n);
        // Delivers the queued calls posted to the store, which runs its pending save at once. Each
        // pass therefore adds exactly one save.
        QCoreApplication::sendPostedEvents(store, QEvent::MetaCall);
        QCOMPARE(store->saveCount(), saves + n);
    }
    QCOMPARE(temp.readFile(QStringLiteral("app.gs")), QByteArray(R"({"n":40})"));
    // The backup still holds the {} from the first-run save, because no backup has run yet.
    QCOMPARE(temp.readFile(QStringLiteral("app.bak")), QByteArray("{}"));
    KeyValueStore::pauseBackupsForTests(false);

    // Then the newest snapshot is written once; the 39 older ones are dropped, not queued.
    temp.flush();
    QCOMPARE(temp.readFile(QStringLiteral("app.bak")), QByteArray(R"({"n":40})"));
    // One backup for 40 saves: only the latest snapshot was written.
    QCOMPARE(store->backupCount(), backups + 1);

    // And an idle backup writer takes the next save at once.
    store->write(QStringLiteral("n"), 41);
    temp.flush();
    QCOMPARE(temp.readFile(QStringLiteral("app.bak")), QByteArray(R"({"n":41})"));
    QCOMPARE(store->backupCount(), backups + 2);
}

void tst_KeyValueStore::leftoversOfKilledSavesAreRemovedOnOpen_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("removed");
    // Removed names follow the pattern: container name, .gs or .bak, a dot, then exactly six
    // letters or digits. The rows below each break one part of that pattern.
    QTest::newRow("backup temporary") << QStringLiteral("app.bak.Ab3dE9") << true;
    QTest::newRow("data temporary") << QStringLiteral("app.gs.zZ09aq") << true;
    QTest::newRow("five letters") << QStringLiteral("app.bak.Ab3dE") << false;
    QTest::newRow("seven letters") << QStringLiteral("app.bak.Ab3dE9x") << false;
    QTest::newRow("not a letter") << QStringLiteral("app.bak.Ab-dE9") << false;
    QTest::newRow("other extension") << QStringLiteral("app.txt.Ab3dE9") << false;
    QTest::newRow("other container") << QStringLiteral("favorites.bak.Ab3dE9") << false;
    QTest::newRow("longer name") << QStringLiteral("myapp.bak.Ab3dE9") << false;
    QTest::newRow("user file") << QStringLiteral("app.bak copy") << false;
}

void tst_KeyValueStore::leftoversOfKilledSavesAreRemovedOnOpen()
{
    QFETCH(QString, fileName);
    QFETCH(bool, removed);

    TempStore temp;
    temp.writeFile(QStringLiteral("app.gs"), R"({"n":1})");
    temp.writeFile(QStringLiteral("app.bak"), R"({"n":1})");
    // What a kill halfway through a save leaves: the start of a newer save, never to be read.
    temp.writeFile(fileName, R"({"n":2,"l)");
    // Dir123 is six letters and digits, so this folder matches the name pattern; it must survive
    // because only files are removed.
    QDir(temp.folder()).mkdir(QStringLiteral("app.bak.Dir123")); // a folder is never ours

    KeyValueStore *store = temp.awaitOpen();
    QCOMPARE(compact(store->content()), QByteArray(R"({"n":1})"));
    QCOMPARE(QFile::exists(temp.path(fileName)), !removed);
    QVERIFY(QFileInfo(temp.path(QStringLiteral("app.bak.Dir123"))).isDir());
    // The data was sound, so open neither rewrote the data file nor the backup.
    QCOMPARE(temp.readFile(QStringLiteral("app.gs")), QByteArray(R"({"n":1})"));
    QCOMPARE(temp.readFile(QStringLiteral("app.bak")), QByteArray(R"({"n":1})"));
}

void tst_KeyValueStore::writesOfOneRunMakeOneSave()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    temp.flush();
    const int before = store->saveCount();

    // All of these writes happen in one event-loop run with no chance for a save in between.
    store->write(QStringLiteral("a"), 1);
    store->write(QStringLiteral("b"), "two");
    store->write(QStringLiteral("a"), 3);
    store->remove(QStringLiteral("b"));
    store->write(QStringLiteral("c"), Json::object({{"x", 1.5}}));
    QCOMPARE(store->saveCount(), before); // nothing written during the run itself

    // The save starts on its own after the run, once.
    QTRY_COMPARE(store->saveCount(), before + 1);
    // A short wait shows that no second save was scheduled.
    QTest::qWait(30);
    QCOMPARE(store->saveCount(), before + 1);
    temp.flush();
    QCOMPARE(store->saveCount(), before + 1);
    // b was removed, a keeps its last value, and c is a nested object, all in the one save.
    QCOMPARE(temp.readFile(QStringLiteral("app.gs")), QByteArray(R"({"a":3,"c":{"x":1.5}})"));
}

void tst_KeyValueStore::laterWriteMakesAnotherSave()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    temp.flush();
    const int before = store->saveCount();

    store->write(QStringLiteral("a"), 1);
    temp.flush();
    store->write(QStringLiteral("a"), 2);
    // nullptr stores a JSON null value, not a removal.
    store->write(QStringLiteral("b"), nullptr);
    temp.flush();
    QCOMPARE(store->saveCount(), before + 2);
    // A key written with null stays present.
    QCOMPARE(temp.readFile(QStringLiteral("app.gs")), QByteArray(R"({"a":2,"b":null})"));
    // contains tells a stored null apart from an absent key, since read returns null for both.
    QVERIFY(store->contains(QStringLiteral("b")));
}

void tst_KeyValueStore::readersSeeTheLatestWriteBeforeItIsSaved()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    temp.flush();
    store->write(QStringLiteral("language_code"), "en_US");
    // The write is visible to readers at once, although no save has run.
    QCOMPARE(store->readText(QStringLiteral("language_code")), std::optional<QString>(QStringLiteral("en_US")));
    // Still {} on disk, because the event loop has not run since the write.
    QCOMPARE(temp.readFile(QStringLiteral("app.gs")), QByteArray("{}"));
    store->remove(QStringLiteral("language_code"));
    QVERIFY(!store->contains(QStringLiteral("language_code")));
    // An absent key reads as a null Json, while readText gives nullopt.
    QVERIFY(store->read(QStringLiteral("language_code")).is_null());
    QCOMPARE(store->readText(QStringLiteral("language_code")), std::nullopt);
}

void tst_KeyValueStore::valuesSurviveReopening()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    // Opening the same name again gives the same pointer.
    QCOMPARE(temp.awaitOpen(), store); // one container per name
    store->write(QStringLiteral("z"), "عربي");
    store->write(QStringLiteral("a"), Json::object({{"position", 754.0}, {"ok", true}}));
    store->writeProtected(QStringLiteral("device_token"), QStringLiteral("tok"));
    temp.flush();

    // reopenAll drops all containers, so get finds none until a new open.
    temp.reopenAll();
    QCOMPARE(KeyValueStore::get(QStringLiteral("app")), nullptr);
    store = temp.awaitOpen();
    // The count starts again for the new instance, and stays 0 because a file that parses needs no
    // save.
    QCOMPARE(store->saveCount(), 0); // a sound file needs no rewrite
    QCOMPARE(compact(store->read(QStringLiteral("a"))), QByteArray(R"({"position":754.0,"ok":true})"));
    QCOMPARE(store->readText(QStringLiteral("z")), std::optional<QString>(QStringLiteral("عربي")));
    // The first member is still z, so keys keep their written order rather than being sorted.
    QCOMPARE(store->content().begin().key(), std::string("z")); // member order kept
    QCOMPARE(store->readProtected(QStringLiteral("device_token")), std::optional<QString>(QStringLiteral("tok")));
}

void tst_KeyValueStore::containersAreSeparate()
{
    TempStore temp;
    KeyValueStore *app = temp.awaitOpen();
    KeyValueStore *favorites = temp.awaitOpen(QStringLiteral("favorites"));
    QVERIFY(app != favorites);
    // app() returns the container opened under the name app.
    QCOMPARE(KeyValueStore::app(), app);
    favorites->write(QStringLiteral("favorites_u"), Json::array());
    temp.flush();
    QCOMPARE(temp.readFile(QStringLiteral("favorites.gs")), QByteArray(R"({"favorites_u":[]})"));
    QCOMPARE(temp.readFile(QStringLiteral("app.gs")), QByteArray("{}"));
}

void tst_KeyValueStore::protectedValuesNeverStandInClear()
{
    // The quote, backslash, slash, angle brackets, plus, equals and Arabic text give the raw and
    // escaped forms checked below different shapes.
    const QString token = QStringLiteral(R"(eyJ.a"b\c/d</e>+tok=)") + QStringLiteral("توكن");
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    QVERIFY(store->writeProtected(QStringLiteral("device_token"), token));
    QCOMPARE(store->readProtected(QStringLiteral("device_token")), std::optional<QString>(token));
    temp.flush();

    const QByteArray data = temp.readFile(QStringLiteral("app.gs"));
    const QByteArray backup = temp.readFile(QStringLiteral("app.bak"));
    // The stored value is a string starting with one of two prefixes, whichever protection the
    // platform used.
    QVERIFY(data.contains("\"device_token\":\"enc1:") || data.contains("\"device_token\":\"dpapi1:"));
    for (const QByteArray &form : plainForms(token)) {
        QVERIFY2(!data.contains(form), form.constData());
        QVERIFY2(!backup.contains(form), form.constData());
    }
    // The token's first three characters are checked on their own, to catch even a partial leak.
    QVERIFY(!data.contains("eyJ"));

    temp.reopenAll();
    QCOMPARE(temp.awaitOpen()->readProtected(QStringLiteral("device_token")), std::optional<QString>(token));
}

void tst_KeyValueStore::plainStoredValueIsReadAndProtectedOnNextWrite()
{
    TempStore temp;
    // A value written in clear, as an older file might hold it, before any open.
    temp.writeFile(QStringLiteral("app.gs"), R"({"device_token":"plain-secret-1"})");
    KeyValueStore *store = temp.awaitOpen();
    // A string without a protection prefix is returned as it stands.
    QCOMPARE(store->readProtected(QStringLiteral("device_token")), std::optional<QString>(QStringLiteral("plain-secret-1")));

    // Writing the same value again stores it in protected form in both files.
    QVERIFY(store->writeProtected(QStringLiteral("device_token"), QStringLiteral("plain-secret-1")));
    temp.flush();
    QVERIFY(!temp.readFile(QStringLiteral("app.gs")).contains("plain-secret-1"));
    QVERIFY(!temp.readFile(QStringLiteral("app.bak")).contains("plain-secret-1"));
    QCOMPARE(store->readProtected(QStringLiteral("device_token")), std::optional<QString>(QStringLiteral("plain-secret-1")));
}

void tst_KeyValueStore::protectedValueThatCannotBeTurnedBackReadsAsAbsent()
{
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    QVERIFY(store->writeProtected(QStringLiteral("sealed"), QStringLiteral("secret")));
    // The prefix is present but what follows cannot be turned back, so it reads as absent rather
    // than as raw text.
    store->write(QStringLiteral("damaged"), "enc1:not base64!");
    // A value that is not a string also reads as absent.
    store->write(QStringLiteral("number"), 5);
    QCOMPARE(store->readProtected(QStringLiteral("damaged")), std::nullopt);
    QCOMPARE(store->readProtected(QStringLiteral("number")), std::nullopt);
    QCOMPARE(store->readProtected(QStringLiteral("absent")), std::nullopt);

    // The same file under another user's key, as a container copied from another account.
    QTemporaryDir otherUser;
    // Points Protector at an empty folder holding none of the keys used so far. The value sealed
    // earlier can then no longer be turned back.
    Protector::setKeyFolder(otherUser.path());
    QCOMPARE(store->readProtected(QStringLiteral("sealed")), std::nullopt);
}

// Creates a QCoreApplication without a GUI and runs each slot in the order it is declared.
QTEST_GUILESS_MAIN(tst_KeyValueStore)
#include "tst_KeyValueStore.moc"
