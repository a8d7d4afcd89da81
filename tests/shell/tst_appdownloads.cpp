// Shut-down with a download task running: cleanResource stops it and waits
// for its result, so neither libcurl's clean-up nor the task queue's pool
// meets a download still running.
#include "childprogram.h"
#include "nginxserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAppDownloads : public QObject
{
    Q_OBJECT

private slots:
    void cleanResourceStopsRunningDownloads();
};

void TestAppDownloads::cleanResourceStopsRunningDownloads()
{
    NginxServer nginx;
    QString error;
    QVERIFY2(nginx.start(&error), qPrintable(error));
    // About 16 s at the slow location's rate: far longer than the test.
    nginx.writeFile("long.bin", 4000000);
    QTemporaryDir dir;
    const QString target = dir.filePath("long.bin");

    const ChildResult result
        = runChild(testProgramPath("dlclean"), { nginx.url("/slow/long.bin"), target }, 60000);
    QVERIFY(result.started && !result.timedOut);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 0);
    const QStringList lines
        = QString::fromUtf8(result.standardOutput).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("FINISHED SLICE_DOWNLOAD_FAILED"));
    QVERIFY(lines[1].startsWith("CLEANED "));
    // Stopping took the time of a stop, not of the rest of the download
    // (generous bound, not a speed goal).
    const int cleanedMs = lines[1].mid(8).toInt();
    QVERIFY2(cleanedMs < 8000, qPrintable(lines[1]));
    // The resume index stays, so the next run carries on.
    QVERIFY(QFile::exists(target + ".pffindex"));
    QVERIFY(!QFile::exists(target));
}

QTEST_GUILESS_MAIN(TestAppDownloads)
#include "tst_appdownloads.moc"
