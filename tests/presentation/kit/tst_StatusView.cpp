/*
 * Checks a body widget that shows exactly one of four views, chosen by its phase: a spinner while
 * loading, an empty view, an error view and the content. The first case sets each phase on a
 * fresh, shown widget. It then checks that only that phase's view is visible, that it fills the
 * whole rect, and that the spinner turns only while loading. The second case replaces views while
 * they are on screen and follows the old ones with QPointer to see that they are deleted.
 */
#include "presentation/kit/StatusView.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using Phase = StatusView::Phase;

class tst_StatusView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachPhaseShowsItsView_data()
    {
        // One row per phase. The check loop below maps each index back to a phase, in the order
        // Loading, Empty, Error, Content.
        QTest::addColumn<Phase>("phase");
        QTest::newRow("loading") << Phase::Loading;
        QTest::newRow("empty") << Phase::Empty;
        QTest::newRow("error") << Phase::Error;
        QTest::newRow("content") << Phase::Content;
    }
    void eachPhaseShowsItsView()
    {
        QFETCH(Phase, phase);
        StatusView status;
        auto *empty = new QLabel(QStringLiteral("Nothing"));
        auto *error = new QLabel(QStringLiteral("Failed"));
        auto *content = new QLabel(QStringLiteral("Rows"));
        status.setEmptyView(empty);
        status.setErrorView(error);
        status.setContent(content);
        status.resize(400, 300);
        status.show();
        // Waits until the window is really on screen, so visibility and geometry are checked on a
        // laid-out widget.
        QVERIFY(QTest::qWaitForWindowExposed(&status));
        // A new widget starts in Loading before any phase is set.
        QCOMPARE(status.phase(), Phase::Loading);

        status.setPhase(phase);
        QCOMPARE(status.phase(), phase);
        // Lists the views in phase order, so entry i is compared with view(Phase(i)).
        const QList<QWidget *> views{status.spinner(), empty, error, content};
        for (int i = 0; i < views.size(); ++i) {
            QCOMPARE(status.view(Phase(i)), views.at(i));
            // Exactly one view is visible: the one whose phase was set.
            QCOMPARE(views.at(i)->isVisible(), Phase(i) == phase);
        }
        // The shown view fills the whole body.
        QCOMPARE(status.view(phase)->geometry(), status.rect());
        // The spinner turns only while loading.
        QCOMPARE(status.spinner()->isActive(), phase == Phase::Loading);
    }

    // Replacing a view deletes the old one and keeps the phase on screen; a blank view stands in
    // for nullptr.
    void replacingAViewKeepsThePhase()
    {
        StatusView status;
        // QPointer becomes null when the label is deleted. That is how the replacement is seen to
        // dispose of it.
        QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
        status.setContent(first);
        status.setPhase(Phase::Content);
        status.show();
        QVERIFY(QTest::qWaitForWindowExposed(&status));
        auto *second = new QLabel(QStringLiteral("second"));
        status.setContent(second);
        // Setting the second label deleted the first while the content phase was showing.
        QVERIFY(first.isNull());
        QVERIFY(second->isVisible());
        QCOMPARE(status.phase(), Phase::Content);

        status.setContent(nullptr);
        QVERIFY(status.view(Phase::Content));
        QVERIFY(status.view(Phase::Content)->isVisible());

        // Followed with QPointer, because replacing the loading view is expected to delete the
        // spinner.
        QPointer<ArcSpinner> spinner = status.spinner();
        auto *hint = new QLabel(QStringLiteral("Searching"));
        status.setLoadingView(hint);
        QVERIFY(spinner.isNull());
        // Once it is replaced, spinner() returns null, and the given widget shows for Loading
        // instead.
        QVERIFY(!status.spinner());
        status.setPhase(Phase::Loading);
        QVERIFY(hint->isVisible());
    }
};

QTEST_MAIN(tst_StatusView)
#include "tst_StatusView.moc"
