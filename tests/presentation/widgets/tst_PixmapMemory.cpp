#include "presentation/widgets/PixmapMemory.h"

#include <QImage>
#include <QTest>

namespace {
// A picture of exactly `kilobytes` (64 × 4 bytes a row is 1 KiB per 4 rows).
QPixmap picture(int kilobytes, QColor color)
{
    QImage image(64, kilobytes * 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return QPixmap::fromImage(image);
}
} // namespace

class tst_PixmapMemory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Which keys remain after the inserts and reads, in a memory of 10 KiB.
    void keepsTheRecentlyUsed_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<int>("cost");
        // "+key:kb" inserts, "?key" reads.
        QTest::newRow("fits") << QStringList{"+a:4", "+b:4"} << QStringList{"a", "b"} << 8;
        QTest::newRow("oldest goes") << QStringList{"+a:4", "+b:4", "+c:4"} << QStringList{"b", "c"} << 8;
        QTest::newRow("a read keeps it") << QStringList{"+a:4", "+b:4", "?a", "+c:4"} << QStringList{"a", "c"} << 8;
        QTest::newRow("as many as needed go") << QStringList{"+a:3", "+b:3", "+c:3", "+d:8"} << QStringList{"d"} << 8;
        QTest::newRow("larger than the bound is not kept")
            << QStringList{"+a:4", "+big:11"} << QStringList{"a"} << 4;
        QTest::newRow("a key put again replaces")
            << QStringList{"+a:4", "+b:4", "+a:2", "+c:4"} << QStringList{"a", "b", "c"} << 10;
    }
    void keepsTheRecentlyUsed()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, held);
        QFETCH(int, cost);
        PixmapMemory memory(10);
        for (const QString &step : steps) {
            const QString key = step.mid(1).section(QLatin1Char(':'), 0, 0);
            if (step.startsWith(QLatin1Char('+')))
                memory.insert(key, picture(step.section(QLatin1Char(':'), 1).toInt(), Qt::red));
            else
                QVERIFY(memory.object(key));
        }
        for (const QString &key : {"a", "b", "c", "d", "big"}) QCOMPARE(memory.contains(key), held.contains(key));
        QCOMPARE(memory.count(), int(held.size()));
        QCOMPARE(memory.totalCost(), cost);
    }

    // A picture let go of while a view still shows it stays whole for the view (its pixels are
    // shared, and freed off the thread only with the last holder).
    void releasedPictureStaysWithItsHolder()
    {
        PixmapMemory memory(4);
        memory.insert(QStringLiteral("a"), picture(4, Qt::blue));
        const QPixmap shown = *memory.object(QStringLiteral("a"));
        memory.insert(QStringLiteral("b"), picture(4, Qt::green));
        memory.clear();
        QVERIFY(!memory.object(QStringLiteral("a")));
        QCOMPARE(memory.totalCost(), 0);
        QCOMPARE(shown.toImage().pixelColor(10, 10), QColor(Qt::blue));
    }
};

QTEST_MAIN(tst_PixmapMemory)
#include "tst_PixmapMemory.moc"
