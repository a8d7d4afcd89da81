// An extraction that fails part-way (an entry whose data does not match its
// checksum, a file that cannot be written whole) leaves none of the files it
// had extracted, whatever came first in the archive (a folder entry among
// them included), and keeps the archive.
#include "foundation/rzipfolder.h"

#include "childprogram.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The child under prlimit: "--extract-child ARCHIVE TARGET" prints whether
// extractZip reported success.
int extractChild(int argc, char** argv)
{
    // A size limit must show as a failed write, not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    std::printf("%s", extractZip(args[2], args[3]) ? "true" : "false");
    return 0;
}

} // namespace

class TestZipExtractFailure : public QObject
{
    Q_OBJECT

private slots:
    void failedExtractionLeavesNoFile_data();
    void failedExtractionLeavesNoFile();
    void fileThatCannotBeWrittenWhole();
};

void TestZipExtractFailure::failedExtractionLeavesNoFile_data()
{
    QTest::addColumn<QString>("entries");
    QTest::newRow("folder entry first") << "sub/,sub/a.txt,c.txt,bad.txt";
    QTest::newRow("files only") << "a.txt,c.txt,bad.txt";
}

void TestZipExtractFailure::failedExtractionLeavesNoFile()
{
    QFETCH(QString, entries);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString archive = dir.filePath("broken.zip");
    // python3 writes the archive; the central record of bad.txt then
    // gets a wrong CRC, so its data no longer passes the check.
    const QString script = "import sys, zipfile, struct\n"
                           "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                           "for name in sys.argv[2].split(','):\n"
                           "    z.writestr(name, '' if name.endswith('/') else name * 500)\n"
                           "z.close()\n"
                           "data = bytearray(open(sys.argv[1], 'rb').read())\n"
                           "at = data.find(b'PK\\x01\\x02')\n"
                           "while at >= 0:\n"
                           "    n = struct.unpack_from('<H', data, at + 28)[0]\n"
                           "    if data[at + 46:at + 46 + n] == b'bad.txt':\n"
                           "        crc = struct.unpack_from('<I', data, at + 16)[0]\n"
                           "        struct.pack_into('<I', data, at + 16, crc ^ 0xffffffff)\n"
                           "    at = data.find(b'PK\\x01\\x02', at + 4)\n"
                           "open(sys.argv[1], 'wb').write(data)\n";
    const ChildResult made = runChild("python3", { "-c", script, archive, entries });
    QVERIFY2(made.exitCode == 0, made.standardError.constData());

    const QString target = dir.filePath("out");
    QVERIFY(!extractZip(archive, target));
    QVERIFY(QFile::exists(archive));
    const QStringList files = filesBelow(target);
    QVERIFY2(files.isEmpty(), qPrintable(files.join(" ")));
}

void TestZipExtractFailure::fileThatCannotBeWrittenWhole()
{
    // A 12 KiB file where files may grow to 8 KiB only: its bytes reach
    // the disk only as it is closed, and that failure is one too.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath("src/first.txt"), QByteArray(1000, 'f')));
    QVERIFY(writeBytes(dir.filePath("src/second.txt"), randomBytes(12 * 1024)));
    const QString archive = dir.filePath("big.zip");
    QCOMPARE(runChild("zip", { "-r", "-q", archive, "." }, 30000,
                 QProcessEnvironment::systemEnvironment(), dir.filePath("src"))
                 .exitCode,
        0);
    const QString target = dir.filePath("out");
    const ChildResult r = runChild("prlimit",
        { "--fsize=8192", QCoreApplication::applicationFilePath(), "--extract-child", archive,
            target });
    QVERIFY2(r.started && r.exitCode == 0, r.standardError.constData());
    QCOMPARE(r.standardOutput, QByteArray("false"));
    QVERIFY(QFile::exists(archive));
    const QStringList files = filesBelow(target);
    QVERIFY2(files.isEmpty(), qPrintable(files.join(" ")));
}

int main(int argc, char** argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--extract-child") == 0)
        return extractChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestZipExtractFailure test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zipextractfailure.moc"
