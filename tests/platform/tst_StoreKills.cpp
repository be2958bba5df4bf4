#include "platform/core/KeyValueStore.h"
#include "support/LogCapture.h"
#include "support/SaveBurst.h"
#include "support/TempStore.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

namespace {

// Kills tried; each costs a process start, a few dozen saves and a reopening.
constexpr int kKills = 120;

const QStringList kContainerFiles{QStringLiteral("app.bak"), QStringLiteral("app.gs"), QStringLiteral("favorites.bak"),
                                  QStringLiteral("favorites.gs")};

} // namespace

// A child process saves the device session and the favourites in bursts and is killed at random
// moments; after every kill both must read back whole and no older than the last save the child
// reported finished, and the folder must hold nothing but the container files.
class tst_StoreKills final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedSavesLoseNothingFinished();
};

void tst_StoreKills::killedSavesLoseNothingFinished()
{
    TempStore temp;
    temp.awaitOpen();
    temp.awaitOpen(QStringLiteral("favorites"));
    // Save 0, made here, also creates the protector's key before any child runs.
    SaveBurst::write(0);
    temp.flush();
    temp.reopenAll();

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);

    int sessionFloor = 0;
    int favoritesFloor = 0;
    int survived = 0;
    int recoveries = 0;
    int cleanups = 0;
    int largestBackupLag = 0;
    QStringList failures;
    for (int kill = 0; kill < kKills; ++kill) {
        QStringList faults;
        const int killAfter = random.bounded(0, 24); // finished saves to see first; 0: at start
        const int delayMs = random.bounded(0, 4);
        int seen = 0;
        bool killing = false;

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto take = [&](const QByteArray &line) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            bool ok = false;
            const int n = parts.size() == 2 ? parts.at(1).toInt(&ok) : -1;
            if (!ok || n < 0) {
                faults << QStringLiteral("child reported '%1'").arg(QString::fromUtf8(line.trimmed()));
                return;
            }
            if (parts.at(0) == "app") sessionFloor = qMax(sessionFloor, n);
            else if (parts.at(0) == "favorites") favoritesFloor = qMax(favoritesFloor, n);
            else if (parts.at(0) != "ready") faults << QStringLiteral("unknown line '%1'").arg(QString::fromUtf8(line));
            if (parts.at(0) != "ready") ++seen;
        };
        connect(&child, &QProcess::readyReadStandardOutput, &child, [&] {
            while (child.canReadLine()) take(child.readLine());
            if (!killing && seen >= killAfter) {
                killing = true;
                // SIGKILL on POSIX: no handler, no flush, no clean-up runs.
                QTimer::singleShot(delayMs, &child, [&child] { child.kill(); });
            }
        });
        child.start(QStringLiteral(ZELKA_SAVE_BURST_CHILD),
                    {temp.folder(), temp.keyFolder(), QString::number(random.generate())});
        QVERIFY2(child.waitForStarted(30000), qPrintable(child.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 30000);
        while (child.canReadLine()) take(child.readLine());
        if (!killing || child.exitStatus() != QProcess::CrashExit)
            faults << QStringLiteral("child ended by itself (code %1)").arg(child.exitCode());

        // What a recovery would fall back to: the backups, whole, a little behind at most.
        const std::optional<int> sessionBackup = SaveBurst::sessionNumberOf(temp.readFile(QStringLiteral("app.bak")));
        const std::optional<int> favoritesBackup =
            SaveBurst::favoritesNumberOf(temp.readFile(QStringLiteral("favorites.bak")));
        if (!sessionBackup || !favoritesBackup) faults << QStringLiteral("a backup is not one whole save");
        largestBackupLag = qMax(largestBackupLag, sessionFloor - sessionBackup.value_or(sessionFloor));
        largestBackupLag = qMax(largestBackupLag, favoritesFloor - favoritesBackup.value_or(favoritesFloor));

        {
            LogCapture log;
            temp.awaitOpen();
            temp.awaitOpen(QStringLiteral("favorites"));
            for (const QString &line : std::as_const(log.lines)) {
                if (line.contains(QStringLiteral("unfinished saves"))) ++cleanups;
                else ++recoveries;
            }
            QString why;
            const std::optional<int> session = SaveBurst::sessionNumber(&why);
            if (!session) faults << QStringLiteral("device session: ") + why;
            else if (*session < sessionFloor)
                faults << QStringLiteral("device session of save %1, %2 had finished").arg(*session).arg(sessionFloor);
            const std::optional<int> favorites = SaveBurst::favoritesNumber(&why);
            if (!favorites) faults << QStringLiteral("favourites: ") + why;
            else if (*favorites < favoritesFloor)
                faults << QStringLiteral("favourites of save %1, %2 had finished").arg(*favorites).arg(favoritesFloor);
            // The next child starts after what is on disk now.
            sessionFloor = session.value_or(sessionFloor);
            favoritesFloor = favorites.value_or(favoritesFloor);
            temp.flush();
        }
        QStringList left = QDir(temp.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &file : kContainerFiles) left.removeAll(file);
        if (!left.isEmpty()) faults << QStringLiteral("left after reopening: ") + left.join(QStringLiteral(", "));
        temp.reopenAll();

        if (faults.isEmpty()) ++survived;
        else failures << QStringLiteral("kill %1 (after %2 saves): %3").arg(kill).arg(seen).arg(faults.join(QStringLiteral("; ")));
    }
    qInfo("kills survived: %d of %d; last save %d; containers recovered: %d; reopenings that removed unfinished "
          "saves: %d; largest backup lag: %d saves",
          survived, kKills, sessionFloor, recoveries, cleanups, largestBackupLag);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_StoreKills)
#include "tst_StoreKills.moc"
