/*
 * Tests Protector's sealing of strings with a key kept in a per-test folder. Sealed values come
 * back exactly from unprotect, and two seals of one value differ. Damaged, truncated, non-base64,
 * plain, re-marked or foreign-key values give no result and an error. Outside Windows it also
 * checks the key file's size and owner-only permissions, its reuse, its replacement when empty,
 * and failure when the folder cannot be made.
 */
#include "platform/core/Protector.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_Protector final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function, so every test sets its own temporary key folder before
    // protecting.
    void cleanup() { Protector::setKeyFolder(QString()); }
    void roundTrip_data();
    void roundTrip();
    void sealsDifferEachTime();
    void damagedOrForeignValuesGiveNothing_data();
    void damagedOrForeignValuesGiveNothing();
#ifndef Q_OS_WIN
    void keyFileIsOwnerOnlyAndKept();
    void shortKeyFileIsReplaced();
    void noKeyMeansNoProtection();
#endif
};

void tst_Protector::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString();
    QTest::newRow("token") << QStringLiteral("eyJhbGciOi.J9\"\\/x");
    QTest::newRow("arabic") << QStringLiteral("كلمة السر");
    // Plain text that already starts like a sealed value must still be sealed and restored
    // exactly.
    QTest::newRow("looks protected") << QStringLiteral("enc1:abc");
}

void tst_Protector::roundTrip()
{
    QFETCH(QString, plain);
    QTemporaryDir dir;
    Protector::setKeyFolder(dir.path());
    const QString stored = Protector::protect(plain);
    QVERIFY(!stored.isEmpty());
    QVERIFY(Protector::isProtected(stored));
    // Skipped for the empty row, since any string contains the empty string.
    if (!plain.isEmpty()) QVERIFY(!stored.contains(plain));
    QCOMPARE(Protector::unprotect(stored), std::optional<QString>(plain));
}

void tst_Protector::sealsDifferEachTime()
{
    QTemporaryDir dir;
    Protector::setKeyFolder(dir.path());
    const QString a = Protector::protect(QStringLiteral("same"));
    const QString b = Protector::protect(QStringLiteral("same"));
    // Equal inputs give different seals, so stored values cannot be matched by comparison.
    QVERIFY(a != b);
    QVERIFY(!Protector::isProtected(QStringLiteral("same")));
}

void tst_Protector::damagedOrForeignValuesGiveNothing_data()
{
    QTest::addColumn<int>("damage");
    QTest::newRow("flipped byte") << 0;
    QTest::newRow("cut short") << 1;
    QTest::newRow("not base64") << 2;
    QTest::newRow("another key") << 3;
    QTest::newRow("plain text") << 4;
    QTest::newRow("other system's marker") << 5;
}

void tst_Protector::damagedOrForeignValuesGiveNothing()
{
    QFETCH(int, damage);
    QTemporaryDir dir;
    QTemporaryDir other;
    Protector::setKeyFolder(dir.path());
    QString stored = Protector::protect(QStringLiteral("secret value"));
    // The marker ends at the first colon: for "enc1:xyz", marker is 5 and "xyz" is the base64
    // body.
    const qsizetype marker = stored.indexOf(QLatin1Char(':')) + 1;
    QByteArray body = QByteArray::fromBase64(stored.mid(marker).toLatin1());
    switch (damage) {
    // Flipping one bit and re-encoding keeps the value well-formed, so only an integrity check can
    // catch it.
    case 0: body[body.size() - 1] = char(body.at(body.size() - 1) ^ 1); stored = stored.left(marker) + QString::fromLatin1(body.toBase64()); break;
    case 1: stored = stored.left(marker) + QString::fromLatin1(body.left(10).toBase64()); break;
    case 2: stored = stored.left(marker) + QStringLiteral("***"); break;
    // The value stays intact, but unprotect now looks in a different, fresh key folder.
    case 3: Protector::setKeyFolder(other.path()); break;
    case 4: stored = QStringLiteral("secret value"); break;
    case 5: stored = (stored.startsWith(QLatin1String("enc1:")) ? QStringLiteral("dpapi1:") : QStringLiteral("enc1:")) + stored.mid(marker); break;
    }
    QString error;
    QCOMPARE(Protector::unprotect(stored, &error), std::nullopt);
    QVERIFY(!error.isEmpty());
}

#ifndef Q_OS_WIN
void tst_Protector::keyFileIsOwnerOnlyAndKept()
{
    QTemporaryDir dir;
    Protector::setKeyFolder(dir.filePath(QStringLiteral("not/yet/there")));
    const QString stored = Protector::protect(QStringLiteral("x"));
    QFile key(Protector::keyFilePath());
    QVERIFY(key.exists());
    QCOMPARE(key.size(), 32);
    // The 0x0FFF mask keeps the user, group and other bits, so the key file must be readable and
    // writable by its user alone.
    QCOMPARE(key.permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    // A later run loads the same key from the file.
    Protector::setKeyFolder(dir.filePath(QStringLiteral("not/yet/there")));
    QCOMPARE(Protector::unprotect(stored), std::optional<QString>(QStringLiteral("x")));
}

void tst_Protector::shortKeyFileIsReplaced()
{
    QTemporaryDir dir;
    Protector::setKeyFolder(dir.path());
    QFile key(Protector::keyFilePath());
    QVERIFY(key.open(QIODevice::WriteOnly));
    key.close(); // as a crash right after creating it would leave it
    const QString stored = Protector::protect(QStringLiteral("x"));
    QVERIFY(!stored.isEmpty());
    QCOMPARE(QFile(Protector::keyFilePath()).size(), 32);
    QCOMPARE(QFile::permissions(Protector::keyFilePath()) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(Protector::unprotect(stored), std::optional<QString>(QStringLiteral("x")));
}

void tst_Protector::noKeyMeansNoProtection()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The key folder cannot exist below a plain file.
    Protector::setKeyFolder(dir.filePath(QStringLiteral("file/keys")));
    QString error;
    // Without a usable key folder, protect returns an empty string and fills the error.
    QCOMPARE(Protector::protect(QStringLiteral("x"), &error), QString());
    QVERIFY(!error.isEmpty());
}
#endif

QTEST_GUILESS_MAIN(tst_Protector)
#include "tst_Protector.moc"
