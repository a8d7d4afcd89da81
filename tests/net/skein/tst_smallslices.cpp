// Slices so small that a transfer is whole within the call that starts it:
// the job still goes on to the next slice rather than ending with slices
// left over.
#include "net/skein/skein.h"

#include "nginxserver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace skein2;

namespace {

QByteArray fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

} // namespace

class TestSkeinSmallSlices : public QObject
{
    Q_OBJECT

    NginxServer m_nginx;
    QTemporaryDir m_dir;

private slots:
    void initTestCase();
    void everySliceIsFetched_data();
    void everySliceIsFetched();
};

void TestSkeinSmallSlices::initTestCase()
{
    Skein::GlobalInit();
    QString error;
    QVERIFY2(m_nginx.start(&error), qPrintable(error));
    QVERIFY(m_dir.isValid());
}

void TestSkeinSmallSlices::everySliceIsFetched_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one connection") << 1;
    QTest::newRow("three connections") << 3;
}

void TestSkeinSmallSlices::everySliceIsFetched()
{
    QFETCH(int, threads);
    const QString source = m_nginx.writeFile("small.bin", 1000000);
    const QString path = m_dir.filePath(QString("small-%1.bin").arg(threads));
    Skein job;
    job.setThreadNum(threads);
    QCOMPARE(job.setSlicePolicy(FixedSize, 1000), SUCCESSED);
    QCOMPARE(job.start(m_nginx.url("/plain/small.bin").toStdString(),
                    QFile::encodeName(path).toStdString(), {}, {}, {})
                 .get(),
        SUCCESSED);
    QCOMPARE(fileSha256(path), fileSha256(source));
    QVERIFY(!QFile::exists(path + ".skein"));
    QVERIFY(!QFile::exists(path + ".pffindex"));
}

QTEST_GUILESS_MAIN(TestSkeinSmallSlices)
#include "tst_smallslices.moc"
