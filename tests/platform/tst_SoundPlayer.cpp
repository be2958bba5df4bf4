/*
 * Checks that a SoundRecorder sees plays only from players created while it exists. Each play is
 * recorded with its asset and the clock's time, and clear empties the list. Players made before
 * it, or under a recorder that is gone, stay unrecorded even by a later recorder.
 */
#include "platform/core/Clock.h"
#include "platform/core/SoundPlayer.h"
#include "support/SoundRecorder.h"

#include <QTest>

class tst_SoundPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recorderSeesPlaysOfItsLifetimeOnly();
};

void tst_SoundPlayer::recorderSeesPlaysOfItsLifetimeOnly()
{
    // A manual clock fixes the start time, so play timestamps can be compared exactly.
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC));
    Clock::setInstance(clock);
    auto before = SoundPlayer::create();
    before->play(QStringLiteral("sounds/pop.wav")); // silent default: nothing to see
    std::unique_ptr<SoundPlayer> survivor;
    {
        SoundRecorder recorder;
        auto player = SoundPlayer::create();
        player->play(QStringLiteral("sounds/pop.wav"));
        clock->advanceMs(3000);
        survivor = SoundPlayer::create();
        survivor->play(QStringLiteral("sounds/match.wav"));
        QCOMPARE(recorder.assets(), (QStringList{QStringLiteral("sounds/pop.wav"), QStringLiteral("sounds/match.wav")}));
        // The second play follows the 3000 ms advance, so it is stamped 08:00:03 UTC.
        QCOMPARE(recorder.plays().at(1).at, clock->currentDateTime());
        recorder.clear();
        QVERIFY(recorder.plays().isEmpty());
    }
    // A player made under a recorder that is gone plays into nothing, and new ones are silent again.
    survivor->play(QStringLiteral("sounds/pop.wav"));
    SoundRecorder later;
    before->play(QStringLiteral("sounds/pop.wav"));
    survivor->play(QStringLiteral("sounds/pop.wav"));
    QVERIFY(later.plays().isEmpty());
    Clock::setInstance(nullptr);
}

QTEST_GUILESS_MAIN(tst_SoundPlayer)
#include "tst_SoundPlayer.moc"
