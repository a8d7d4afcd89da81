/*
 * Compares the MD5 functions for files and texts with digests that md5sumOf yields for the same
 * bytes on disk. Files that are missing or may not be read must give an empty string. Permissions
 * do not hold root back, so the unreadable case runs in a child process under another user, and
 * the work folder is set up to let that user in.
 */
#include "foundation/filehash.h"

#include "childprogram.h"
#include "systemtool.h"
#include "testfiles.h"

#include <QtTest>

#include <unistd.h>

class TestFileHash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileDigest_data();
    void fileDigest();
    void textDigest_data();
    void textDigest();
    void missingOrUnreadableFile();

private:
    // Created below the current folder, with a random ending in place of the XXXXXX.
    QTemporaryDir m_dir { QDir::current().filePath("work-XXXXXX") };
};

void TestFileHash::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // QTemporaryDir makes a folder for its owner alone. Without this bit the other user would
    // already fail at the folder, and the permissions of the file itself would go untested.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther);
}

void TestFileHash::fileDigest_data()
{
    QTest::addColumn<int>("size");
    // Around the 10240-byte block: one short, exact, one over.
    for (int size : { 0, 1, 10239, 10240, 10241, 3 * 1024 * 1024 })
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestFileHash::fileDigest()
{
    QFETCH(int, size);
    const QString path = m_dir.filePath(QStringLiteral("r%1.bin").arg(size));
    QVERIFY(writeBytes(path, randomBytes(size)));

    const QString digest = getFileMD5(path);
    // Holds for size 0 too: an empty file has a real digest, unlike a file that cannot be opened.
    QCOMPARE(digest.size(), 32);
    QCOMPARE(digest, md5sumOf(path));
}

void TestFileHash::textDigest_data()
{
    QTest::addColumn<QString>("text");
    // Five letters but seven bytes in UTF-8; hashing the text in Latin-1 would give a different
    // digest.
    QTest::newRow("umlauts") << QString::fromUtf8("grüße");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QString("hello world");
}

void TestFileHash::textDigest()
{
    QFETCH(QString, text);
    const QString path = m_dir.filePath("text.txt");
    QVERIFY(writeBytes(path, text.toUtf8()));
    QCOMPARE(getMD5String(text), md5sumOf(path));
}

void TestFileHash::missingOrUnreadableFile()
{
    QCOMPARE(getFileMD5(m_dir.filePath("missing.bin")), QString());

    const QString path = m_dir.filePath("locked.bin");
    QVERIFY(writeBytes(path, "some bytes"));
    // Takes away all permissions, the owner's included.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    if (!nobodyCanRun(testProgramPath("foundation_child")))
        QSKIP("user 65534 cannot reach the build tree (a parent folder is closed to others)");
    const ChildResult r = runAsNobody(testProgramPath("foundation_child"), { "md5", path });
    QVERIFY2(r.started && r.exitCode == 0, r.standardError.constData());
    // The child must end normally and print nothing, which separates an empty digest from a crash.
    QCOMPARE(r.standardOutput, QByteArray());
    if (geteuid() == 0)
        QCOMPARE(getFileMD5(path), md5sumOf(path)); // readable for root: the case above is real
}

QTEST_GUILESS_MAIN(TestFileHash)
#include "tst_filehash.moc"
