// Who may change the managed system: root, and the owner of a copied system tree.
#include <ovk/module.h>
#include <ovktest/testmain.h>

// Runs Module::isAdministratorFor() through a table of effective user, default root or copied
// tree, and owner of the root directory. The ids are plain arguments, so no case depends on the
// account that runs the test.
class TestAdministrator : public QObject
{
    Q_OBJECT
private slots:
    void predicate_data();
    void predicate();
};

void TestAdministrator::predicate_data()
{
    QTest::addColumn<uint>("effectiveUser");
    QTest::addColumn<bool>("defaultRoot");
    QTest::addColumn<uint>("rootOwner");
    QTest::addColumn<bool>("administrator");
    QTest::newRow("root may change the real system") << 0u << true << 0u << true;
    // User and owner are both 1000 here, yet the answer is no: ownership counts only when
    // defaultRoot is false, as the next row shows.
    QTest::newRow("a user may not change the real system, whoever owns /")
        << 1000u << true << 1000u << false;
    QTest::newRow("the owner of a copied tree may change it") << 1000u << false << 1000u << true;
    QTest::newRow("another user may not change a copied tree") << 1001u << false << 1000u << false;
    QTest::newRow("root may change a tree another user owns") << 0u << false << 1000u << true;
}

void TestAdministrator::predicate()
{
    QFETCH(uint, effectiveUser);
    QFETCH(bool, defaultRoot);
    QFETCH(uint, rootOwner);
    QFETCH(bool, administrator);
    QCOMPARE(Module::isAdministratorFor(effectiveUser, defaultRoot, rootOwner), administrator);
}

OVK_TEST_GUILESS_MAIN(TestAdministrator)
#include "tst_administrator.moc"
