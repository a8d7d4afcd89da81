/*
 * Tests the helpers that copy, delete, list and name files, against real files in a temporary
 * folder. QtTest calls init before each test function and each data row, so a case starts in an
 * empty folder and does not depend on its neighbours. Results are checked with tools such as cmp,
 * find and stat, so that the code under test does not vouch for itself. Failing writes are
 * provoked in a child process with a limit on file size, which leaves this process unaffected.
 */
#include "foundation/fileutils.h"

#include "childprogram.h"
#include "logcapture.h"
#include "systemtool.h"
#include "testfiles.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// 0 means equal, 1 different, and higher values that cmp could not compare, for example because a
// file is missing.
int cmp(const QString& a, const QString& b)
{
    return runChild("cmp", { a, b }).exitCode;
}

// Every entry under the folder (links not followed), relative, sorted.
QStringList treeOf(const QString& folder)
{
    // -mindepth 1 leaves out the folder itself. find does not follow links by default, so a link
    // counts as one entry and its target is not listed.
    QStringList entries = QString::fromUtf8(systemTool("find", { folder, "-mindepth", "1" }))
                              .split('\n', Qt::SkipEmptyParts);
    for (QString& e : entries)
        e = QDir(folder).relativeFilePath(e);
    // find lists entries in the order the file system returns them, which is not fixed.
    entries.sort();
    return entries;
}

} // namespace

class TestFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copyToNewTarget();
    void copySameFileSpellings_data();
    void copySameFileSpellings();
    void copyRefusesExistingTargetWithoutOverwrite();
    void copyReplacesExistingTarget();
    void failedReplaceKeepsOldTarget();
    void copyMissingSource();
    void smartCopyLargeFile();
    void smartCopyOntoItself();
    void smartCopyFailedWriteRemovesTarget();
    void smartCopyMissingSource();
    void deleteEmptiesTreeOnly();
    void deleteMissingFolder();
    void filesFromDir();
    void freeFileName_data();
    void freeFileName();
    void renamedFileName_data();
    void renamedFileName();
    void legalName_data();
    void legalName();
    void extractName_data();
    void extractName();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestFileUtils::init()
{
    // Replacing the old QTemporaryDir deletes its folder with all its contents.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestFileUtils::copyToNewTarget()
{
    QVERIFY(writeBytes(path("src.bin"), randomBytes(100000)));
    QVERIFY(copyFileToPath(path("src.bin"), path("dst.bin"), false));
    QCOMPARE(cmp(path("src.bin"), path("dst.bin")), 0);
}

void TestFileUtils::copySameFileSpellings_data()
{
    // Targets are relative to the temporary folder, and all of them lead to the source d/f.
    QTest::addColumn<QString>("target");
    QTest::newRow("same text") << "d/f";
    QTest::newRow("dot in path") << "d/./f";
    QTest::newRow("up and down") << "d/../d/f";
    QTest::newRow("link to source") << "link";
}

void TestFileUtils::copySameFileSpellings()
{
    QFETCH(QString, target);
    QVERIFY(QDir(m_dir->path()).mkpath("d"));
    QVERIFY(writeBytes(path("d/f"), randomBytes(5000)));
    QVERIFY(QFile::link(path("d/f"), path("link")));
    const QString before = md5sumOf(path("d/f"));
    LogCapture log;
    // Copying a file onto itself counts as success and does nothing. Had the target been removed
    // or truncated first, the only copy of the data would be gone.
    QVERIFY(copyFileToPath(path("d/f"), path(target), true));
    QCOMPARE(md5sumOf(path("d/f")), before);
    // The link must not have been replaced by a regular file.
    QVERIFY(QFileInfo(path("link")).isSymLink());
    QVERIFY(log.messages().isEmpty());
}

void TestFileUtils::copyRefusesExistingTargetWithoutOverwrite()
{
    QVERIFY(writeBytes(path("src"), "new"));
    QVERIFY(writeBytes(path("dst"), "old"));
    LogCapture log;
    QVERIFY(!copyFileToPath(path("src"), path("dst"), false));
    // The refusal is logged, while copying a file onto itself is silent.
    QVERIFY(log.contains("Copy File Failed:"));
    QCOMPARE(readBytes(path("dst")), QByteArray("old"));
}

void TestFileUtils::copyReplacesExistingTarget()
{
    QVERIFY(writeBytes(path("src"), randomBytes(300000)));
    // Mode 644, set explicitly so that the check with stat does not depend on the umask.
    QVERIFY(QFile::setPermissions(
        path("src"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(writeBytes(path("dst"), "old"));
    QVERIFY(QFile::setPermissions(path("dst"), QFile::ReadOwner)); // read-only
    QVERIFY(copyFileToPath(path("src"), path("dst"), true));
    QCOMPARE(cmp(path("src"), path("dst")), 0);
    // The new target has the mode of the source, not the 400 of the file it replaces.
    QCOMPARE(systemTool("stat", { "-c", "%a", path("dst") }).trimmed(), QByteArray("644"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { "dst", "src" })); // no temporary left
}

void TestFileUtils::failedReplaceKeepsOldTarget()
{
    QVERIFY(writeBytes(path("src.bin"), randomBytes(3 * 1024 * 1024)));
    QVERIFY(writeBytes(path("dst.bin"), randomBytes(1000)));
    const QString before = md5sumOf(path("dst.bin"));
    // prlimit caps files written by the child at 1 MiB, so copying 3 MiB fails part of the way
    // through, after some data has already been written.
    const ChildResult r = runChild("prlimit",
        { "--fsize=1048576", testProgramPath("foundation_child"), "copy", path("src.bin"),
            path("dst.bin") });
    // The child reports the outcome as text and exits with 0 even when the copy fails. A different
    // code would mean it did not get that far; the signal for exceeding the limit, for one, kills
    // a process by default.
    QVERIFY2(r.started && r.exitCode == 0, r.standardError.constData());
    QCOMPARE(r.standardOutput, QByteArray("false"));
    QVERIFY(r.standardError.contains("Copy File Failed:"));
    // A failed copy must leave the old target byte for byte as it was, so the new data must not be
    // written straight over it.
    QCOMPARE(md5sumOf(path("dst.bin")), before);
    // Hidden files are listed too, so a half-written temporary with a leading dot would show.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { "dst.bin", "src.bin" }));
}

void TestFileUtils::copyMissingSource()
{
    LogCapture log;
    QVERIFY(!copyFileToPath(path("missing"), path("dst"), true));
    QVERIFY(!QFile::exists(path("dst")));
    // Unlike a refused overwrite, a missing source is not logged.
    QVERIFY(log.messages().isEmpty());
}

void TestFileUtils::smartCopyLargeFile()
{
    QVERIFY(writeBytes(path("big.bin"), randomBytes(50 * 1024 * 1024)));
    QVERIFY(
        writeBytes(path("copy.bin"), QByteArray(100 * 1024 * 1024 / 64, 'o'))); // longer old target
    // Takes no overwrite flag: an existing target is replaced without asking.
    QVERIFY(copyFileWithSmart(path("big.bin"), path("copy.bin")));
    QCOMPARE(cmp(path("big.bin"), path("copy.bin")), 0);
}

void TestFileUtils::smartCopyOntoItself()
{
    QVERIFY(writeBytes(path("self.bin"), randomBytes(70000)));
    QVERIFY(QFile::link(path("self.bin"), path("self.lnk")));
    const QString before = md5sumOf(path("self.bin"));
    for (const QString& target : { path("self.bin"), path("./self.bin"), path("self.lnk") }) {
        // Here a copy onto itself is a failure, whereas copyFileToPath reports success. In both
        // the source has to survive, also when it is reached through a link.
        QVERIFY2(!copyFileWithSmart(path("self.bin"), target), qPrintable(target));
        QCOMPARE(md5sumOf(path("self.bin")), before);
    }
}

void TestFileUtils::smartCopyFailedWriteRemovesTarget()
{
    QVERIFY(writeBytes(path("src.bin"), randomBytes(3 * 1024 * 1024)));
    const ChildResult r = runChild("prlimit",
        { "--fsize=1048576", testProgramPath("foundation_child"), "smartcopy", path("src.bin"),
            path("dst.bin") });
    QVERIFY2(r.started && r.exitCode == 0, r.standardError.constData());
    QCOMPARE(r.standardOutput, QByteArray("false"));
    // The part written before the limit struck must not stay behind looking like a finished copy.
    QVERIFY(!QFile::exists(path("dst.bin")));
}

void TestFileUtils::smartCopyMissingSource()
{
    QVERIFY(!copyFileWithSmart(path("missing"), path("dst")));
    QVERIFY(!QFile::exists(path("dst")));
}

void TestFileUtils::deleteEmptiesTreeOnly()
{
    QDir root(m_dir->path());
    QVERIFY(root.mkpath("tree/sub/deeper"));
    QVERIFY(root.mkpath("outside/folder"));
    QVERIFY(writeBytes(path("outside/file.txt"), "outside"));
    QVERIFY(QFile::setPermissions(path("outside/file.txt"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(writeBytes(path("outside/folder/kept.txt"), "kept"));

    QVERIFY(writeBytes(path("tree/plain.txt"), "x"));
    QVERIFY(writeBytes(path("tree/sub/readonly.txt"), "x"));
    // Deleting needs write permission on the folder, not on the file, so a read-only file must go
    // as well.
    QVERIFY(QFile::setPermissions(path("tree/sub/readonly.txt"), QFile::ReadOwner));
    QVERIFY(writeBytes(path("tree/sub/.hidden"), "x"));
    QVERIFY(writeBytes(path("tree/sub/deeper/file"), "x"));
    // A named pipe is neither a regular file nor a folder, and opening it could block for want of
    // a second party. It has to be removed all the same.
    QCOMPARE(mkfifo(QFile::encodeName(path("tree/fifo")).constData(), 0600), 0);
    // QFile::exists follows links and returns false for this one, so a check by existence would
    // overlook it.
    QVERIFY(QFile::link(path("nowhere"), path("tree/broken")));
    QVERIFY(QFile::link(path("outside/file.txt"), path("tree/sub/filelink")));
    // The links themselves must go, but nothing behind them. Walking into this one as if it were a
    // folder would delete kept.txt.
    QVERIFY(QFile::link(path("outside/folder"), path("tree/folderlink")));

    const QStringList outsideBefore = treeOf(path("outside"));
    QVERIFY(deleteDirFiles(path("tree")));
    // Files, links and the pipe are gone; the folders stay, empty.
    QCOMPARE(treeOf(path("tree")), (QStringList { "sub", "sub/deeper" }));
    QCOMPARE(treeOf(path("outside")), outsideBefore);
    // Changing permissions works through a link, so a mode set on filelink before deleting it
    // would have altered this file.
    QCOMPARE(
        systemTool("stat", { "-c", "%a", path("outside/file.txt") }).trimmed(), QByteArray("644"));
    QCOMPARE(readBytes(path("outside/folder/kept.txt")), QByteArray("kept"));
}

void TestFileUtils::deleteMissingFolder()
{
    // With nothing to delete the goal is already met, so this is success.
    QVERIFY(deleteDirFiles(path("no/such/folder")));
}

void TestFileUtils::filesFromDir()
{
    QDir root(m_dir->path());
    // A folder whose name fits the wildcard; it must not be listed, and neither must the hidden
    // file.
    QVERIFY(root.mkpath("list/folder.mp4"));
    QVERIFY(writeBytes(path("list/a.mp4"), "x"));
    QVERIFY(writeBytes(path("list/B.MP4"), "x"));
    QVERIFY(writeBytes(path("list/c.txt"), "x"));
    QVERIFY(writeBytes(path("list/.hidden.mp4"), "x"));
    // The last argument chooses between bare names and names with the folder in front.
    QStringList names = getFilesFromDir(path("list"), { "*.mp4" }, false);
    // Sorting is by character code, so "B.MP4" comes before "a.mp4".
    names.sort();
    QCOMPARE(names, (QStringList { "B.MP4", "a.mp4" })); // wildcards ignore case
    names = getFilesFromDir(path("list"), { "*.mp4", "*.txt" }, true);
    names.sort();
    QCOMPARE(names,
        (QStringList {
            path("list") + "/B.MP4", path("list") + "/a.mp4", path("list") + "/c.txt" }));
}

void TestFileUtils::freeFileName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("nAfter");
    // As long as the plain name is free, %1 goes together with the separator before it, and n is
    // not touched.
    QTest::newRow("free without number") << QStringList() << "x_%1.mp4" << 1 << "x.mp4" << 1;
    QTest::newRow("x.mp4 taken") << QStringList { "x.mp4" } << "x_%1.mp4" << 1 << "x_1.mp4" << 1;
    // Counting starts at n and goes on until a name is free: x_1 is taken, so 2 is used and handed
    // back in n.
    QTest::newRow("x_1 taken too")
        << QStringList { "x.mp4", "x_1.mp4" } << "x_%1.mp4" << 1 << "x_2.mp4" << 2;
    // A start at 3 is respected, even though 1 and 2 would be free.
    QTest::newRow("blank") << QStringList { "x.mp4" } << "x %1.mp4" << 3 << "x 3.mp4" << 3;
    QTest::newRow("dash") << QStringList { "x.mp4", "x-1.mp4" } << "x-%1.mp4" << 1 << "x-2.mp4"
                          << 2;
    QTest::newRow("bare number") << QStringList { "x.mp4" } << "x%1.mp4" << 7 << "x7.mp4" << 7;
    // Without %1 the number is added before the suffix with an underscore; the next row has no
    // suffix and gets it at the end.
    QTest::newRow("no %1") << QStringList { "x.mp4" } << "x.mp4" << 1 << "x_1.mp4" << 1;
    QTest::newRow("no %1, no suffix") << QStringList { "x", "x_1" } << "x" << 1 << "x_2" << 2;
}

void TestFileUtils::freeFileName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, pattern);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QFETCH(int, nAfter);
    for (const QString& name : existing)
        QVERIFY(writeBytes(path(name), "x"));
    QCOMPARE(getFile(m_dir->path(), pattern, n), QDir::toNativeSeparators(path(expected)));
    QCOMPARE(n, nAfter);
    // n now holds the number found by the first call. No file was created, so the search stops at
    // the same name again, and a slash at the end of the folder must not be doubled.
    QCOMPARE(getFile(m_dir->path() + "/", pattern, n), QDir::toNativeSeparators(path(expected)));
}

void TestFileUtils::renamedFileName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList() << "a.mp4"
                          << "a.mp4";
    // The base is the text before the first dot and the suffix the text after the last, so "tar"
    // is lost from the new name.
    QTest::newRow("base stops at first dot") << QStringList { "a.tar.gz" } << "a.tar.gz"
                                             << "a_1.gz";
    QTest::newRow("next number") << QStringList { "a.tar.gz", "a_1.gz" } << "a.tar.gz"
                                 << "a_2.gz";
    QTest::newRow("no suffix") << QStringList { "notes" } << "notes"
                               << "notes_1";
    // QString::arg would take %2 for a placeholder, so the number must not be inserted in a way
    // that rewrites percent signs in the name itself.
    QTest::newRow("percent signs stay") << QStringList { "x%2.mp4" } << "x%2.mp4"
                                        << "x%2_1.mp4";
    QTest::newRow("percent signs stay, no suffix") << QStringList { "n%1%3" } << "n%1%3"
                                                   << "n%1%3_1";
}

void TestFileUtils::renamedFileName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    for (const QString& e : existing)
        QVERIFY(writeBytes(path(e), "x"));
    QCOMPARE(checkAndRenameFileName(path(name)), path(expected));
}

void TestFileUtils::legalName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // A forbidden character becomes an underscore one for one; the blank inside the name stays.
    QTest::newRow("mixed") << "a:b/c? d"
                           << "a_b_c_ d";
    QTest::newRow("all eleven") << "/*?:<>|\",;#"
                                << "___________";
    QTest::newRow("backslash stays") << "a\\b"
                                     << "a\\b";
    QTest::newRow("trimmed") << "  name  "
                             << "name";
    // "." and ".." stand for folders and cannot name a file, so their dots are replaced.
    QTest::newRow("dot") << "."
                         << "_";
    QTest::newRow("dot dot") << ".."
                             << "__";
    // Trimming comes first; what is left is nothing but dots, and each of the three becomes an
    // underscore.
    QTest::newRow("dots after trim") << " ... "
                                     << "___";
    QTest::newRow("dots with text") << "a..b"
                                    << "a..b";
    // A leading dot is fine as long as other characters follow.
    QTest::newRow("hidden name") << ".config"
                                 << ".config";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFileUtils::legalName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(legalFileName(name), expected);
}

void TestFileUtils::extractName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Cuts at the first dot, not the last, which would leave "movie.part1".
    QTest::newRow("two dots") << "movie.part1.mp4"
                              << "movie";
    QTest::newRow("no dot") << "movie"
                            << "movie";
    // The first dot is at the very start, so nothing remains of the name.
    QTest::newRow("leading dot") << ".hidden"
                                 << "";
}

void TestFileUtils::extractName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(ExtractFileName(name), expected);
}

QTEST_GUILESS_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
