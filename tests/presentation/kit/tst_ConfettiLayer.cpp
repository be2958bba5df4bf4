/*
 * Plays each of ConfettiLayer's two burst presets on a shown page and expects the layer to ignore
 * the mouse, report running with at least perBurst pieces, then stop by itself with no pieces left
 * within 20 s. A second test plays two layers with the same preset and expects identical grabbed
 * frames.
 */
#include "presentation/kit/ConfettiLayer.h"

#include <QTest>

// Registering Burst as a metatype lets presets travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(ConfettiLayer::Burst)

class tst_ConfettiLayer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runBurstsThenEnds_data()
    {
        QTest::addColumn<ConfettiLayer::Burst>("burst");
        QTest::newRow("birthday") << ConfettiLayer::birthday();
        QTest::newRow("match won") << ConfettiLayer::matchWon();
    }
    void runBurstsThenEnds()
    {
        QFETCH(ConfettiLayer::Burst, burst);
        QWidget page;
        page.resize(1280, 720);
        auto *layer = new ConfettiLayer(burst, &page);
        layer->setGeometry(page.rect());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(layer->testAttribute(Qt::WA_TransparentForMouseEvents));

        layer->play();
        QVERIFY(layer->isRunning());
        QVERIFY(layer->pieceCount() >= burst.perBurst);
        // The run ends on its own once its pieces are gone (or cut, after the linger).
        QTRY_VERIFY_WITH_TIMEOUT(!layer->isRunning(), 20000);
        QCOMPARE(layer->pieceCount(), 0);
    }

    void seededRunsRepeat()
    {
        QWidget page;
        page.resize(800, 600);
        ConfettiLayer first(ConfettiLayer::birthday(), &page);
        ConfettiLayer second(ConfettiLayer::birthday(), &page);
        first.setGeometry(page.rect());
        second.setGeometry(page.rect());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        first.play();
        second.play();
        // Both layers are grabbed straight after play with the same preset and the same size, so
        // any difference in their pieces would show as unequal images.
        QCOMPARE(first.grab().toImage(), second.grab().toImage());
    }
};

QTEST_MAIN(tst_ConfettiLayer)
#include "tst_ConfettiLayer.moc"
