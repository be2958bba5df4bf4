// The hidden features of the current child, read from the one holder every TV screen asks.
#include "logic/HolderRegistry.h"
#include "logic/cubits/HiddenFeatures.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "support/AppHolders.h"

#include <QTest>

namespace {
FamilyMember child(const QStringList &hidden)
{
    FamilyMember m;
    m.id = 7;
    m.name = QStringLiteral("Lina");
    m.hiddenFeatures = hidden;
    return m;
}
} // namespace

class tst_HiddenFeatures final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noHoldersHidesNothing();
    void catalogues_data();
    void catalogues();
    void followsTheCurrentChild();
};

void tst_HiddenFeatures::noHoldersHidesNothing()
{
    QVERIFY(!HolderRegistry::current());
    QVERIFY(HiddenFeatures::current().isEmpty());
    QVERIFY(!HiddenFeatures::isCatalogueHidden(TypeCategory::movies));
}

void tst_HiddenFeatures::catalogues_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QList<bool>>("expected"); // live, movies, series
    QTest::newRow("no child") << false << QStringList() << QList<bool>{false, false, false};
    QTest::newRow("child hiding nothing") << true << QStringList() << QList<bool>{false, false, false};
    QTest::newRow("movies hidden") << true << QStringList{"movies"} << QList<bool>{false, true, false};
    QTest::newRow("all three hidden") << true << QStringList{"live_tv", "movies", "series"} << QList<bool>{true, true, true};
    QTest::newRow("only non-TV features") << true << QStringList{"games", "comics"} << QList<bool>{false, false, false};
    // The words are exact: another spelling hides nothing.
    QTest::newRow("other spelling") << true << QStringList{"Movies", "live"} << QList<bool>{false, false, false};
}

void tst_HiddenFeatures::catalogues()
{
    QFETCH(bool, selected);
    QFETCH(QStringList, hidden);
    QFETCH(QList<bool>, expected);
    AppHolders holders;
    if (selected) holders.get<SelectedChildCubit>()->select(child(hidden));
    QCOMPARE(HiddenFeatures::current(), selected ? hidden : QStringList());
    const QList<bool> got{HiddenFeatures::isCatalogueHidden(TypeCategory::live),
                          HiddenFeatures::isCatalogueHidden(TypeCategory::movies),
                          HiddenFeatures::isCatalogueHidden(TypeCategory::series)};
    QCOMPARE(got, expected);
}

// Read afresh at each call: a child switched or cleared changes what is hidden at once.
void tst_HiddenFeatures::followsTheCurrentChild()
{
    AppHolders holders;
    auto *cubit = holders.get<SelectedChildCubit>();
    cubit->select(child({QStringLiteral("series")}));
    QVERIFY(HiddenFeatures::isHidden(HiddenFeatures::series));
    cubit->select(child({QStringLiteral("live_tv")}));
    QVERIFY(!HiddenFeatures::isHidden(HiddenFeatures::series));
    QVERIFY(HiddenFeatures::isCatalogueHidden(TypeCategory::live));
    cubit->clear();
    QVERIFY(HiddenFeatures::current().isEmpty());
}

QTEST_GUILESS_MAIN(tst_HiddenFeatures)
#include "tst_HiddenFeatures.moc"
