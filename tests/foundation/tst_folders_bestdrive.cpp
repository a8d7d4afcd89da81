// The best-drive walk over made-up drive lists.

#include "foundation/bestdrive_p.h"

#include <QtTest>

using reelkit::platform::DriveInfo;

// Needed so that a whole drive list can be a column of the test table and be read back by QFETCH.
Q_DECLARE_METATYPE(QList<DriveInfo>)

namespace {

// The base drive has every flag set for being chosen. The two helpers below change one flag each,
// so a row using them fails for that reason alone.
DriveInfo fixed(const QString& root, qint64 freeBytes)
{
    DriveInfo d;
    d.root = root;
    d.fixed = true;
    d.exists = true;
    d.freeBytes = freeBytes;
    return d;
}

DriveInfo removable(const QString& root, qint64 freeBytes)
{
    DriveInfo d = fixed(root, freeBytes);
    d.fixed = false;
    return d;
}

DriveInfo missing(const QString& root, qint64 freeBytes)
{
    DriveInfo d = fixed(root, freeBytes);
    d.exists = false;
    return d;
}

// The 64-bit type matters for the products in the table: 900 * GiB does not fit in an int.
const qint64 GiB = qint64(1) << 30;

} // namespace

class TestBestDrive : public QObject
{
    Q_OBJECT

private slots:
    void walk_data();
    void walk();
};

// An empty root with 0 bytes stands for "nothing chosen". C: is left out even when it is the
// biggest or the only drive, and in either letter case.
void TestBestDrive::walk_data()
{
    QTest::addColumn<QList<DriveInfo>>("drives");
    QTest::addColumn<QString>("root");
    QTest::addColumn<qint64>("freeBytes");

    QTest::newRow("no drives") << QList<DriveInfo>() << QString() << qint64(0);
    QTest::newRow("only C:") << QList<DriveInfo> { fixed("C:/", 500 * GiB) } << QString()
                             << qint64(0);
    QTest::newRow("lower-case c:")
        << QList<DriveInfo> { fixed("c:/", 500 * GiB) } << QString() << qint64(0);
    QTest::newRow("C: bigger than D:")
        << QList<DriveInfo> { fixed("C:/", 500 * GiB), fixed("D:/", GiB) } << QStringLiteral("D:/")
        << GiB;
    QTest::newRow("most free wins")
        << QList<DriveInfo> { fixed("D:/", GiB), fixed("E:/", 3 * GiB), fixed("F:/", 2 * GiB) }
        << QStringLiteral("E:/") << 3 * GiB;
    // Equal free space keeps the drive found first, so the result depends on list order.
    QTest::newRow("tie: earlier wins")
        << QList<DriveInfo> { fixed("D:/", 2 * GiB), fixed("E:/", 2 * GiB) }
        << QStringLiteral("D:/") << 2 * GiB;
    QTest::newRow("zero free never chosen")
        << QList<DriveInfo> { fixed("D:/", 0) } << QString() << qint64(0);
    // The unsuitable drive comes first and has far more space, so a walk that ignored the flag
    // would return E:/ here.
    QTest::newRow("removable never chosen")
        << QList<DriveInfo> { removable("E:/", 900 * GiB), fixed("D:/", GiB) }
        << QStringLiteral("D:/") << GiB;
    QTest::newRow("missing never chosen")
        << QList<DriveInfo> { missing("G:/", 900 * GiB) } << QString() << qint64(0);
}

void TestBestDrive::walk()
{
    QFETCH(QList<DriveInfo>, drives);
    QFETCH(QString, root);
    QFETCH(qint64, freeBytes);
    // The choice works on the passed list alone, so no real drives are needed.
    const reelkit::BestDriveChoice choice = reelkit::chooseBestDrive(drives);
    QCOMPARE(choice.root, root);
    QCOMPARE(choice.freeBytes, freeBytes);
}

QTEST_GUILESS_MAIN(TestBestDrive)
#include "tst_folders_bestdrive.moc"
