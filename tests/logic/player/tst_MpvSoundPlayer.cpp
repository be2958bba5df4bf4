/*
 * Checks MpvSoundPlayer, which copies a named sound from the source folder's sounds directory into
 * a flat cache folder and plays that copy on an MpvEngine made only when a sound is first played.
 * init rebuilds the fixture before every case: a small valid WAV under sounds/ and a non-sound
 * secret.wav beside that folder, with the cache emptied. The cases cover which names are copied,
 * replacing an old copy, the engine's options, reuse on a second play, releasing the engine after
 * a quiet spell, and logging a refused name.
 */
#include "logic/player/MpvEngine.h"
#include "logic/player/MpvLibrary.h"
#include "logic/player/MpvSoundPlayer.h"
#include "platform/core/DebugLog.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// 0.2 s of a quiet 440 Hz square wave, 8 kHz mono 16-bit PCM.
QByteArray tinyWav()
{
    // 1600 samples at 8000 Hz last 0.2 s.
    QByteArray pcm;
    for (int i = 0; i < 1600; ++i) {
        // The sign flips every 9 samples, a period of 18 samples: 8000 / 18 is about 444 Hz. An
        // amplitude of 2000 out of 32767 keeps it quiet.
        const qint16 v = (i / 9) % 2 ? 2000 : -2000;
        pcm.append(reinterpret_cast<const char *>(&v), 2);
    }
    auto le32 = [](quint32 v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    // The header is the 44-byte PCM layout. The RIFF size is 36 + 3200 = 3236; the fmt chunk is 16
    // bytes, format 1 (PCM), 1 channel, 8000 Hz, byte rate 16000 (8000 × 2), block align 2, 16
    // bits; the data chunk is 3200 bytes.
    QByteArray wav = "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000)
                     + le32(16000) + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
    return wav;
}

} // namespace

class tst_MpvSoundPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cachedCopy_data();
    void cachedCopy();
    void staleCopyIsReplaced();
    void playsTheCopyWithoutVideo();
    void quietPlayerLetsTheEngineGo();
    void refusedNameIsLoggedNotPlayed();

private:
    // One folder serves every case; init resets its contents, and cache() is cleared each time so
    // no copy carries over.
    QTemporaryDir m_dir;
    QString source() const { return m_dir.filePath(QStringLiteral("src")); }
    QString cache() const { return m_dir.filePath(QStringLiteral("cache")); }
};

// QTest calls init before every case, so each case starts with fresh sources and no cached copies.
void tst_MpvSoundPlayer::init()
{
    QDir(cache()).removeRecursively();
    QDir().mkpath(source() + QStringLiteral("/sounds"));
    QFile f(source() + QStringLiteral("/sounds/pop.wav"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tinyWav());
    QFile secret(source() + QStringLiteral("/secret.wav"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    // This file lies outside sounds/, and the rows at 668 and 669 reach it by two routes; both
    // must be refused.
    secret.write("not a sound");
}

void tst_MpvSoundPlayer::cachedCopy_data()
{
    QTest::addColumn<QString>("asset");
    QTest::addColumn<bool>("copied");
    QTest::newRow("bundled sound") << "sounds/pop.wav" << true;
    QTest::newRow("missing sound") << "sounds/none.wav" << false;
    QTest::newRow("climbs out of the folder") << "sounds/../secret.wav" << false;
    QTest::newRow("outside the sound folder") << "secret.wav" << false;
    QTest::newRow("absolute path") << "/etc/passwd" << false;
    QTest::newRow("not a sound type") << "sounds/pop.exe" << false;
}

void tst_MpvSoundPlayer::cachedCopy()
{
    QFETCH(QString, asset);
    QFETCH(bool, copied);
    MpvSoundPlayer player(source(), cache());
    const QString file = player.cachedFile(asset);
    QCOMPARE(!file.isEmpty(), copied);
    if (!copied) return;
    // The copy lands directly in the cache folder under its bare file name, not under sounds/.
    QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(cache()).absoluteFilePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), tinyWav());
}

void tst_MpvSoundPlayer::staleCopyIsReplaced()
{
    QDir().mkpath(cache());
    // An old file with the same name and different bytes sits in the cache before the player is
    // made.
    QFile stale(cache() + QStringLiteral("/pop.wav"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("older sound");
    stale.close();
    MpvSoundPlayer player(source(), cache());
    const QString file = player.cachedFile(QStringLiteral("sounds/pop.wav"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The old bytes were replaced with the source's, not reused because the name matched.
    QCOMPARE(f.readAll(), tinyWav());
}

void tst_MpvSoundPlayer::playsTheCopyWithoutVideo()
{
    // The sound profile is used with a null audio output, so the test needs no sound device.
    MpvProfile profile = MpvProfile::sound();
    profile.set("ao", "null");
    // The tiny sound may end before the test reads its path; kept open, the path stays.
    profile.set("keep-open", "yes");
    MpvSoundPlayer player(source(), cache(), profile);
    // Making the player creates no engine; only play does.
    QVERIFY(!player.engine());
    player.play(QStringLiteral("sounds/pop.wav"));
    // The library is mapped off the UI thread first.
    QTRY_VERIFY_WITH_TIMEOUT(player.engine(), 20000);
    QVERIFY(player.engine()->isValid());
    // The spy is attached only once the engine exists, so it can hear only the second play's load.
    QSignalSpy loaded(player.engine(), &MpvEngine::fileLoaded);
    // The file may have loaded while the engine was awaited, before the spy: the kept-open file's
    // path says it was.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(player.engine()->propertyText("path")), cache() + QStringLiteral("/pop.wav"), 20000);
    // The sound profile turns each of these off.
    for (const char *off : {"vid", "config", "load-scripts", "ytdl", "terminal"})
        QCOMPARE(player.engine()->propertyText(off), QByteArray("no"));
    // A second play restarts the sound on the same engine.
    MpvEngine *engine = player.engine();
    player.play(QStringLiteral("sounds/pop.wav"));
    QCOMPARE(player.engine(), engine);
    // The second play must load the file again on the same engine.
    QVERIFY(loaded.wait(20000));
}

// Once a sound has played out and the player has been quiet for a while, the engine goes and
// with the last engine the library; the next sound brings both back.
void tst_MpvSoundPlayer::quietPlayerLetsTheEngineGo()
{
    MpvProfile profile = MpvProfile::sound();
    profile.set("ao", "null");
    MpvSoundPlayer player(source(), cache(), profile);
    // A 200 ms idle spell makes the release quick; two rounds show that a released engine and
    // library come back on the next play.
    player.setIdleRelease(std::chrono::milliseconds(200));
    for (int round = 0; round < 2; ++round) {
        player.play(QStringLiteral("sounds/pop.wav"));
        QTRY_VERIFY_WITH_TIMEOUT(player.engine(), 20000);
        QVERIFY(player.engine()->isValid());
        QVERIFY(MpvLibrary::isLoaded());
        QTRY_VERIFY_WITH_TIMEOUT(!player.engine(), 20000);
        QTRY_VERIFY(!MpvLibrary::isLoaded());
    }
}

void tst_MpvSoundPlayer::refusedNameIsLoggedNotPlayed()
{
    QStringList log;
    // The sink collects log lines during play and is reset right after, so only play's output is
    // counted.
    DebugLog::setSink([&log](const QString &line) { log << line; });
    MpvSoundPlayer player(source(), cache());
    player.play(QStringLiteral("sounds/../secret.wav"));
    DebugLog::setSink({});
    QVERIFY(!player.engine());
    // Exactly one log line and no engine: the refused name was logged once and never played.
    QCOMPARE(log.size(), 1);
}

QTEST_GUILESS_MAIN(tst_MpvSoundPlayer)
#include "tst_MpvSoundPlayer.moc"
