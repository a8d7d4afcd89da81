/*
 * Checks packing and unpacking of zip archives against independent tools: python3's zipfile, zip,
 * unzip and diff. Each test gets its own folder from init(), and cleanup() removes it even when a
 * check has ended the test early. The packing tests build a tree, call compressFolder and inspect
 * the result from outside. The unpacking tests build archives elsewhere and call extractZip, which
 * deletes an archive after a successful extraction and keeps it after a failure. Archives that
 * would write outside the target, or that hold links, must be refused before anything is written.
 */
#include "foundation/rzipfolder.h"

#include "childprogram.h"
#include "logcapture.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What python3's zipfile says of an archive.
QJsonObject inspectWithPython(const QString& archive)
{
    // testzip() returns None, printed as null, when each entry's checksum holds, or else the name
    // of the first bad entry. Bit 0x800 of the flags marks a name as UTF-8.
    const QString script
        = "import sys, json, zipfile\n"
          "z = zipfile.ZipFile(sys.argv[1])\n"
          "print(json.dumps({'bad': z.testzip(), 'entries': [\n"
          "  {'name': i.filename, 'size': i.file_size, 'method': i.compress_type,\n"
          "   'utf8': bool(i.flag_bits & 0x800)} for i in z.infolist()]}))\n";
    const ChildResult r = runChild("python3", { "-c", script, archive });
    if (r.exitCode != 0)
        qWarning() << r.standardError;
    // If python3 fails, its output does not parse and the object is empty, so "bad" is undefined
    // instead of null and the callers' isNull() check fails.
    return QJsonDocument::fromJson(r.standardOutput).object();
}

QStringList entryNames(const QJsonObject& inspection)
{
    QStringList names;
    for (const QJsonValue& e : inspection.value("entries").toArray())
        names << e.toObject().value("name").toString();
    // Sorted by character code, so capitals come before small letters and the result does not
    // depend on the order in the archive.
    names.sort();
    return names;
}

// Writes an archive with python3 from (name, content, is-link) triples.
void makeArchiveWithPython(const QString& archive, const QJsonArray& entries)
{
    // System 3 means Unix, where the upper 16 bits of external_attr hold the file mode: 0o120777
    // is a symbolic link and 0o100644 a plain file. For a link, the data is the path it points to.
    const QString script = "import sys, json, zipfile\n"
                           "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                           "for name, data, link in json.loads(sys.argv[2]):\n"
                           "    i = zipfile.ZipInfo(name)\n"
                           "    i.create_system = 3\n"
                           "    i.external_attr = ((0o120777 if link else 0o100644) << 16)\n"
                           "    z.writestr(i, data)\n"
                           "z.close()\n";
    const ChildResult r = runChild(
        "python3", { "-c", script, archive, QString::fromUtf8(QJsonDocument(entries).toJson()) });
    // A failure here marks the test as failed but returns only from this helper; the calling test
    // goes on.
    QVERIFY2(r.exitCode == 0, r.standardError.constData());
}

// Lists everything below root as sorted relative paths, hidden entries and broken links included.
// A root that does not exist gives an empty list, just like an empty folder.
QStringList treeOf(const QString& root)
{
    QStringList all;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(root).relativeFilePath(it.next());
    all.sort();
    return all;
}

} // namespace

class TestRZipFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void packsTree();
    void leavesOutUnreadableFile();
    void missingFolder();
    void archiveInMissingFolder();
    void extractsZipTree();
    void refusesUnsafeArchive_data();
    void refusesUnsafeArchive();
    void refusesLinkMadeByZip();
    void truncatedAndEmptyArchives();

private:
    QString m_start;
    QString m_base;
    // Owned by the fixture: created in init(), deleted in cleanup().
    QTemporaryDir* m_dir = nullptr;
};

void TestRZipFolder::initTestCase()
{
    m_start = QDir::currentPath();
}

void TestRZipFolder::cleanup()
{
    // packsTree() moves the process into the temporary folder, so step out of it before deleting
    // it.
    QDir::setCurrent(m_start);
    // Deleting the QTemporaryDir also removes the folder and its contents from disk.
    delete m_dir;
    m_dir = nullptr;
}

void TestRZipFolder::init()
{
    m_dir = new QTemporaryDir(m_start + "/zipcase-XXXXXX");
    QVERIFY(m_dir->isValid());
    // Links in the path are resolved, so m_base names the real folder.
    m_base = QDir(m_dir->path()).canonicalPath();
}

void TestRZipFolder::packsTree()
{
    const QString folder = m_base + "/src";
    QVERIFY(writeBytes(folder + "/a.txt", "alpha\n"));
    QVERIFY(writeBytes(folder + "/sub/b.txt", QByteArray(100000, 'b')));
    QVERIFY(writeBytes(folder + "/Grüße_日本.txt", "unicode\n"));
    QVERIFY(writeBytes(folder + "/.hidden", "left out\n"));
    QVERIFY(QDir().mkpath(folder + "/sub/empty"));
    QVERIFY(QFile::link(folder + "/a.txt", folder + "/link.txt"));
    // The archive is written inside the folder it packs, under a relative name.
    QDir::setCurrent(m_base);
    // Relative to m_base, which is the working folder from here on; the later checks use the
    // absolute path.
    const QString archive = "src/out.zip";

    LogCapture log;
    QVERIFY(RZipFolder::compressFolder(folder, archive));
    QVERIFY(log.contains("Compress Folder: \"" + folder + "\""));

    const QJsonObject inspection = inspectWithPython(m_base + "/src/out.zip");
    QVERIFY(inspection.value("bad").isNull());
    // The hidden file, the link and the archive itself are left out. Folders get entries of their
    // own ending in a slash, so the empty one is kept too.
    QCOMPARE(entryNames(inspection),
        QStringList({ "Grüße_日本.txt", "a.txt", "sub/", "sub/b.txt", "sub/empty/" }));
    for (const QJsonValue& v : inspection.value("entries").toArray()) {
        const QJsonObject e = v.toObject();
        // The UTF-8 flag is expected on plain ASCII names as well.
        QVERIFY2(e.value("utf8").toBool(), qPrintable(e.value("name").toString()));
        if (e.value("name").toString().endsWith('/')) {
            QCOMPARE(e.value("size").toInt(), 0);
            // Method 0 is stored and 8 is deflated; folder entries have no data to compress.
            QCOMPARE(e.value("method").toInt(), 0);
        } else {
            QCOMPARE(e.value("method").toInt(), 8);
        }
    }
    const ChildResult test = runChild("unzip", { "-t", m_base + "/src/out.zip" });
    QCOMPARE(test.exitCode, 0);
}

void TestRZipFolder::leavesOutUnreadableFile()
{
    // Run as an unprivileged user, for whom a mode-000 file is unreadable.
    const QString folder = m_base + "/src";
    QVERIFY(writeBytes(folder + "/a.txt", "alpha\n"));
    QVERIFY(writeBytes(folder + "/secret.txt", "no\n"));
    QVERIFY(writeBytes(folder + "/sub/b.txt", "beta\n"));
    // An empty permission set is mode 000.
    QVERIFY(QFile::setPermissions(folder + "/secret.txt", {}));
    const QString out = m_base + "/out";
    QVERIFY(QDir().mkpath(out));
    // Qt keeps permissions as hex digits for owner, current user, group and others, so 0x7777 is
    // rwx for everyone. The other user must be able to enter each folder and create the archive in
    // out.
    for (const QString& p : { m_base, folder, folder + "/sub", out })
        QVERIFY(QFile::setPermissions(p, QFile::Permissions(0x7777)));
    QVERIFY(QFile::setPermissions(folder + "/a.txt", QFile::Permissions(0x4444)));
    QVERIFY(QFile::setPermissions(folder + "/sub/b.txt", QFile::Permissions(0x4444)));
    // QTemporaryDir makes its folder private to the owner. This is the same folder as m_base, so
    // the call also narrows the 0x7777 set above: others may still enter and list it, but not
    // write to it.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::Permissions(0x7755)));

    if (!nobodyCanRun(testProgramPath("zipfolder")))
        QSKIP("user 65534 cannot reach the build tree (a parent folder is closed to others)");
    const ChildResult r
        = runAsNobody(testProgramPath("zipfolder"), { folder, out + "/packed.zip" });
    // A failure of setpriv says nothing about packing, so it skips the test. Any other nonzero
    // exit code is caught by the check below.
    if (!r.started || (r.exitCode != 0 && r.standardError.contains("setpriv")))
        QSKIP("setpriv cannot switch users here");
    QVERIFY2(r.exitCode == 0, r.standardError.constData());
    const QStringList failures
        = QString::fromUtf8(r.standardError).split('\n').filter("Failed,Compress file failed:");
    // An unreadable file costs exactly one message and its own entry; the run still exits with 0
    // and the rest is packed.
    QCOMPARE(
        failures, QStringList { "Failed,Compress file failed: \"" + folder + "/secret.txt\"" });
    const QJsonObject inspection = inspectWithPython(out + "/packed.zip");
    QVERIFY(inspection.value("bad").isNull());
    QCOMPARE(entryNames(inspection), QStringList({ "a.txt", "sub/", "sub/b.txt" }));
    QCOMPARE(runChild("unzip", { "-t", out + "/packed.zip" }).exitCode, 0);
}

void TestRZipFolder::missingFolder()
{
    QVERIFY(!RZipFolder::compressFolder(m_base + "/none", m_base + "/x.zip"));
    // A failed call must not leave an empty archive behind.
    QVERIFY(!QFileInfo::exists(m_base + "/x.zip"));
}

void TestRZipFolder::archiveInMissingFolder()
{
    QVERIFY(writeBytes(m_base + "/src/a.txt", "alpha\n"));
    QVERIFY(!RZipFolder::compressFolder(m_base + "/src", m_base + "/nothere/x.zip"));
    // The archive's parent folder is not created on demand, unlike the extraction target in
    // extractsZipTree().
    QVERIFY(!QFileInfo::exists(m_base + "/nothere"));
}

void TestRZipFolder::extractsZipTree()
{
    const QString src = m_base + "/tree";
    QVERIFY(writeBytes(src + "/a.txt", "alpha\n"));
    QVERIFY(writeBytes(src + "/deep/er/b.bin", QByteArray(70000, '\x07')));
    QVERIFY(writeBytes(src + "/Grüße_日本.txt", "unicode\n"));
    QVERIFY(QDir().mkpath(src + "/emptydir"));
    // zip runs inside the tree, so the entry names are relative to it and can be compared with the
    // target directly.
    const ChildResult zip = runChild("zip", { "-r", "-q", m_base + "/tree.zip", "." }, 30000,
        QProcessEnvironment::systemEnvironment(), src);
    QCOMPARE(zip.exitCode, 0);

    const QString target = m_base + "/out/nested/target";
    // None of the folders out, nested and target exists yet; extraction has to create them.
    QVERIFY(extractZip(m_base + "/tree.zip", target));
    // After a successful extraction the archive is gone.
    QVERIFY(!QFileInfo::exists(m_base + "/tree.zip"));
    const ChildResult diff = runChild("diff", { "-r", src, target });
    QVERIFY2(diff.exitCode == 0, diff.standardOutput.constData());
    QVERIFY(QFileInfo(target + "/emptydir").isDir());
}

void TestRZipFolder::refusesUnsafeArchive_data()
{
    QTest::addColumn<QJsonArray>("entries");
    // Each row begins with a harmless ok.txt. If entries were checked only as they are written,
    // that file would already be on disk when the bad one is met.
    auto entry = [](const QString& name, const QString& data, bool link = false) {
        return QJsonArray { name, data, link };
    };
    QTest::newRow("parent") << QJsonArray { entry("ok.txt", "fine"), entry("../x", "out") };
    // Counted from the target folder: down into sub, back up, then up once more, so y would land
    // beside the target.
    QTest::newRow("climbing") << QJsonArray { entry("ok.txt", "fine"),
        entry("sub/../../y", "out") };
    QTest::newRow("absolute") << QJsonArray { entry("ok.txt", "fine"), entry("/abs/z", "out") };
    QTest::newRow("backslash parent")
        << QJsonArray { entry("ok.txt", "fine"), entry("..\\w", "out") };
    QTest::newRow("drive") << QJsonArray { entry("ok.txt", "fine"), entry("C:/v", "out") };
    // No name here contains a parent step. The link lnk points to "..", so writing lnk/t.txt
    // through it would put t.txt beside the target.
    QTest::newRow("link then through it") << QJsonArray { entry("ok.txt", "fine"),
        entry("lnk", "..", true), entry("lnk/t.txt", "out") };
}

void TestRZipFolder::refusesUnsafeArchive()
{
    QFETCH(QJsonArray, entries);
    const QString archive = m_base + "/bad.zip";
    makeArchiveWithPython(archive, entries);
    const QString target = m_base + "/inside/target";
    // Taken after the archive is written, so bad.zip is in both lists. The target does not exist
    // yet and must not appear either.
    const QStringList before = treeOf(m_base);

    LogCapture log;
    QVERIFY(!extractZip(archive, target));
    QVERIFY(log.contains("Decompress Folder refused,"));
    QVERIFY(QFileInfo::exists(archive));
    QCOMPARE(treeOf(m_base), before);
    QVERIFY(!QFileInfo::exists("/abs/z"));
    // These two look one level above m_base, which the tree comparison does not cover.
    QVERIFY(!QFileInfo::exists(m_base + "/../x"));
    QVERIFY(!QFileInfo::exists(m_base + "/../y"));
}

void TestRZipFolder::refusesLinkMadeByZip()
{
    const QString src = m_base + "/tree";
    QVERIFY(writeBytes(src + "/a.txt", "alpha\n"));
    QVERIFY(QFile::link("/etc", src + "/etc-link"));
    // With -y, zip stores the link itself instead of the files it points to.
    QCOMPARE(runChild("zip", { "-r", "-y", "-q", m_base + "/links.zip", "." }, 30000,
                 QProcessEnvironment::systemEnvironment(), src)
                 .exitCode,
        0);
    QVERIFY(!extractZip(m_base + "/links.zip", m_base + "/target"));
    QVERIFY(QFileInfo::exists(m_base + "/links.zip"));
    // The whole archive is refused because of the one link; the ordinary a.txt is not extracted
    // either.
    QVERIFY(!QFileInfo::exists(m_base + "/target"));
}

void TestRZipFolder::truncatedAndEmptyArchives()
{
    const QString src = m_base + "/tree";
    QVERIFY(writeBytes(src + "/a.txt", QByteArray(50000, 'a')));
    QVERIFY(writeBytes(src + "/b.txt", QByteArray(50000, 'b')));
    QCOMPARE(runChild("zip", { "-r", "-q", m_base + "/whole.zip", "." }, 30000,
                 QProcessEnvironment::systemEnvironment(), src)
                 .exitCode,
        0);
    // A zip file has the record that locates its entries at the very end, so the first 300 bytes
    // alone lack it. The two paths reach the shell as $0 and $1, which saves quoting them inside
    // the command.
    const ChildResult cut = runChild(
        "sh", { "-c", "head -c 300 \"$0\" > \"$1\"", m_base + "/whole.zip", m_base + "/cut.zip" });
    QCOMPARE(cut.exitCode, 0);
    QVERIFY(!extractZip(m_base + "/cut.zip", m_base + "/t1"));
    QVERIFY(QFileInfo::exists(m_base + "/cut.zip"));
    // Holds both when t1 was never created and when it was left empty.
    QVERIFY(treeOf(m_base + "/t1").isEmpty());

    // An archive with no entries extracts no file: false, and it is kept.
    makeArchiveWithPython(m_base + "/empty.zip", QJsonArray());
    QVERIFY(!extractZip(m_base + "/empty.zip", m_base + "/t2"));
    QVERIFY(QFileInfo::exists(m_base + "/empty.zip"));

    QVERIFY(!extractZip(m_base + "/none.zip", m_base + "/t3"));
}

QTEST_GUILESS_MAIN(TestRZipFolder)
#include "tst_rzipfolder.moc"
