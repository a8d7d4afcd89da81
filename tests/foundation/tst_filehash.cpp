#include "foundation/filehash.h"

#include "childprogram.h"
#include "systemtool.h"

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
    QTemporaryDir m_dir { QDir::current().filePath("work-XXXXXX") };
};

void TestFileHash::initTestCase()
{
    QVERIFY(m_dir.isValid());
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
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator* random = QRandomGenerator::global();
    for (char& c : bytes)
        c = char(random->bounded(256));
    const QString path = m_dir.filePath(QStringLiteral("r%1.bin").arg(size));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(size));
    file.close();

    const QString digest = getFileMD5(path);
    QCOMPARE(digest.size(), 32);
    QCOMPARE(digest, md5sumOf(path));
}

void TestFileHash::textDigest_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("umlauts") << QString::fromUtf8("grüße");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QString("hello world");
}

void TestFileHash::textDigest()
{
    QFETCH(QString, text);
    const QString path = m_dir.filePath("text.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    QCOMPARE(getMD5String(text), md5sumOf(path));
}

void TestFileHash::missingOrUnreadableFile()
{
    QCOMPARE(getFileMD5(m_dir.filePath("missing.bin")), QString());

    const QString path = m_dir.filePath("locked.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("some bytes");
    file.close();
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    const ChildResult r = runChild("setpriv",
        { "--reuid=65534", "--regid=65534", "--clear-groups", testProgramPath("foundation_child"),
            "md5", path });
    QVERIFY2(r.started && r.exitCode == 0, r.standardError.constData());
    QCOMPARE(r.standardOutput, QByteArray());
    if (geteuid() == 0)
        QCOMPARE(getFileMD5(path), md5sumOf(path)); // readable for root: the case above is real
}

QTEST_GUILESS_MAIN(TestFileHash)
#include "tst_filehash.moc"
