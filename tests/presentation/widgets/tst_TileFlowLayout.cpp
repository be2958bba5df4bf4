/*
 * Checks where TileFlowLayout puts fixed 100 × 50 tiles and what sizes it reports. placement adds
 * one tile per expected point, gives the layout the height it asks for at the row's width, and
 * compares each position. It then derives the line count from the last tile's y.
 */
#include "presentation/widgets/TileFlowLayout.h"

#include <QWidget>
#include <QtTest>

// Fixed 100 × 50 tiles with 10 px gaps: three fit in a 330 px line, the rest wrap centred.
class tst_TileFlowLayout final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("expected");
        // 330 wide: three centred tiles ((330 - 320) / 2 = 5), then two ((330 - 210) / 2 = 60).
        QTest::newRow("ltr wraps") << Qt::LeftToRight << 330
                                   << QList<QPoint>{{5, 0}, {115, 0}, {225, 0}, {60, 70}, {170, 70}};
        // Same sizes as "ltr wraps": in each line the tile order is reversed, so the first tile
        // takes the rightmost place.
        QTest::newRow("rtl starts at the right")
            << Qt::RightToLeft << 330 << QList<QPoint>{{225, 0}, {115, 0}, {5, 0}, {170, 70}, {60, 70}};
        // Wider than all five: one centred line.
        QTest::newRow("one line") << Qt::LeftToRight << 600
                                  << QList<QPoint>{{30, 0}, {140, 0}, {250, 0}, {360, 0}, {470, 0}};
        // Narrower than one tile: one tile a line, never an empty line.
        QTest::newRow("narrow") << Qt::LeftToRight << 80
                                << QList<QPoint>{{-10, 0}, {-10, 70}, {-10, 140}, {-10, 210}, {-10, 280}};
    }

    // The tiles are children of owner and are added in order, so tiles[i] is compared with
    // expected[i].
    void placement()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, width);
        QFETCH(QList<QPoint>, expected);
        QWidget owner;
        owner.setLayoutDirection(direction);
        auto *flow = new TileFlowLayout(&owner);
        flow->setGaps(10, 20);
        QList<QWidget *> tiles;
        for (int i = 0; i < expected.size(); ++i) {
            auto *tile = new QWidget(&owner);
            tile->setFixedSize(100, 50);
            flow->addWidget(tile);
            tiles.append(tile);
        }
        // The height comes from heightForWidth at the same width, so the layout is given exactly
        // the height it asks for.
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
        for (int i = 0; i < tiles.size(); ++i) QCOMPARE(tiles[i]->pos(), expected[i]);
        // Line pitch is 70 (50 tile + 20 vertical gap). In "narrow" the last y is 280, giving 5
        // lines and a height of 5·50 + 4·20 = 330.
        const int lines = expected.last().y() / 70 + 1;
        QCOMPARE(flow->heightForWidth(width), lines * 50 + (lines - 1) * 20);
    }

    void preferredWidthHoldsFourTiles()
    {
        QWidget owner;
        auto *flow = new TileFlowLayout(&owner);
        flow->setGaps(10, 20);
        for (int i = 0; i < 6; ++i) {
            auto *tile = new QWidget(&owner);
            tile->setFixedSize(100, 50);
            flow->addWidget(tile);
        }
        // Six tiles, four to a line by default: 4·100 + 3·10 = 430 wide, and two lines make 2·50 +
        // 20 = 120 high.
        QCOMPARE(flow->sizeHint(), QSize(430, 120));
        flow->setPreferredPerLine(2);
        // Two to a line: 2·100 + 10 = 210 wide, and three lines make 3·50 + 2·20 = 190 high.
        QCOMPARE(flow->sizeHint(), QSize(210, 190));
    }
};

// QTEST_MAIN creates the application object that the QWidget owners require.
QTEST_MAIN(tst_TileFlowLayout)
#include "tst_TileFlowLayout.moc"
