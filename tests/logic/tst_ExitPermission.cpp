/*
 * Checks ExitPermission's process-wide rule: exit is allowed when no rule is set, a set rule is
 * asked again at every call, and setting an empty rule brings the default back. cleanup clears the
 * rule after each test so it cannot leak into the next.
 */
#include "logic/ExitPermission.h"

#include <QTest>

class tst_ExitPermission final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ExitPermission::setProvider({}); }

    void allowedWithoutARule() { QVERIFY(ExitPermission::isExitAllowed()); }

    void ruleIsAskedAtEveryCallAndCanBeRemoved()
    {
        bool allowed = false;
        ExitPermission::setProvider([&allowed] { return allowed; });
        QVERIFY(!ExitPermission::isExitAllowed());
        allowed = true;
        QVERIFY(ExitPermission::isExitAllowed());
        // allowed is false again, so the true result below can only come from the rule having been
        // removed.
        allowed = false;
        ExitPermission::setProvider({});
        QVERIFY(ExitPermission::isExitAllowed());
    }
};

QTEST_GUILESS_MAIN(tst_ExitPermission)
#include "tst_ExitPermission.moc"
