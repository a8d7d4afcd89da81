// An extraction that fails part-way (an entry whose data does not match its
// checksum) leaves none of the files it had extracted, whatever came first
// in the archive (a folder entry among them included), and keeps the
// archive.
#include "foundation/rzipfolder.h"

#include "childprogram.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestZipExtractFailure : public QObject
{
    Q_OBJECT

private slots:
    void failedExtractionLeavesNoFile_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::newRow("folder entry first") << "sub/,sub/a.txt,c.txt,bad.txt";
        QTest::newRow("files only") << "a.txt,c.txt,bad.txt";
    }
    void failedExtractionLeavesNoFile()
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
        QStringList files;
        QDirIterator it(
            target, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        QVERIFY2(files.isEmpty(), qPrintable(files.join(" ")));
    }
};

QTEST_GUILESS_MAIN(TestZipExtractFailure)
#include "tst_zipextractfailure.moc"
