/*
 * Gives one test a fresh temporary folder for KeyValueStore data and Protector keys, and restores
 * the empty folders afterwards. Stores opened through open or awaitOpen are remembered by name so
 * that flush can write them all. QTest checks report setup and file failures in the running test.
 */
#include "support/TempStore.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Protector.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

TempStore::TempStore()
{
    QStandardPaths::setTestModeEnabled(true);
    // Closes stores left from earlier tests before their folder changes.
    KeyValueStore::closeAllForTests();
    QVERIFY2(m_dir.isValid(), "cannot create a temporary folder");
    KeyValueStore::setFolder(m_dir.filePath(QStringLiteral("documents")));
    // Keys live in a sibling of the data folder, so data files can be read or overwritten without
    // touching keys.
    Protector::setKeyFolder(keyFolder());
    QDir().mkpath(folder());
}

TempStore::~TempStore()
{
    KeyValueStore::closeAllForTests();
    KeyValueStore::setFolder(QString());
    Protector::setKeyFolder(QString());
}

QString TempStore::folder() const { return m_dir.filePath(QStringLiteral("documents")); }

QString TempStore::keyFolder() const { return m_dir.filePath(QStringLiteral("appdata")); }

QString TempStore::path(const QString &fileName) const { return QDir(folder()).filePath(fileName); }

void TempStore::writeFile(const QString &fileName, const QByteArray &bytes) const
{
    QFile file(path(fileName));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    // A short write fails the test through QCOMPARE.
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TempStore::readFile(const QString &fileName) const
{
    QFile file(path(fileName));
    // A file that cannot be opened reads as empty.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QCoro::Task<KeyValueStore *> TempStore::open(const QString &name)
{
    // Recorded so that flush() with no name reaches this store.
    m_names.insert(name);
    return KeyValueStore::open(name);
}

KeyValueStore *TempStore::awaitOpen(const QString &name)
{
    return QCoro::waitFor(open(name));
}

void TempStore::flush(const QString &name)
{
    // An empty name flushes every store opened here; a name not opened here and not open is
    // skipped.
    const QSet<QString> names = name.isEmpty() ? m_names : QSet<QString>{name};
    for (const QString &each : names)
        if (KeyValueStore *store = KeyValueStore::get(each)) QCoro::waitFor(store->flush());
}

// Only closes the stores; m_names keeps their names for later flushes.
void TempStore::reopenAll() { KeyValueStore::closeAllForTests(); }
