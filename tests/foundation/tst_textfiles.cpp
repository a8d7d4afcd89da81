/*
 * Reads and writes files through the text file functions and checks the bytes with outside tools
 * such as iconv, md5sum, xxd and cmp, so that a mistake shared by reader and writer does not
 * cancel out. Each test works in a fresh temporary folder set up by init(). Conditions that would
 * affect the whole test process, such as another user or a file size limit, are applied to the
 * foundation_child program, whose exit code and output are then compared. Failed saves are judged
 * by their return value, their error text where there is one, and the captured log.
 */
#include "foundation/textfiles.h"

#include "childprogram.h"
#include "logcapture.h"
#include "systemtool.h"
#include "testfiles.h"

#include <QtTest>

#include <unistd.h>

namespace {

// Adds the child program's path, so that the tests pass just its arguments. The leading :: picks
// the global function of the same name.
ChildResult runAsNobody(const QStringList& arguments)
{
    return ::runAsNobody(testProgramPath("foundation_child"), arguments);
}

} // namespace

class TestTextFiles : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test and each data row. Resetting the pointer deletes the
    // folder of the one before, so file names can be used again.
    void init();
    void readMissingOrEmptyPath();
    void readUtf8();
    void readNamedCodec();
    void readUnreadableAsOtherUser();
    void readLines_data();
    void readLines();
    void saveWritesUtf8WithoutBom();
    void saveCodecs_data();
    void saveCodecs();
    void saveFailsIntoMissingFolder();
    void failedWriteKeepsOldFile();
    void fullDeviceWrittenDirectly();
    void appendAddsCrLf();
    void saveDataFile();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestTextFiles::init()
{
    // In the sandbox's working folder, which (unlike TMPDIR) the unprivileged
    // child may enter.
    m_dir.reset(new QTemporaryDir(QDir::current().filePath("work-XXXXXX")));
    QVERIFY(m_dir->isValid());
    // QTemporaryDir gives access to the owner alone; others need read and enter rights before the
    // unprivileged child can reach a file inside.
    QFile::setPermissions(
        m_dir->path(), QFile::permissions(m_dir->path()) | QFile::ReadOther | QFile::ExeOther);
}

void TestTextFiles::readMissingOrEmptyPath()
{
    QCOMPARE(ReadFileX(QString()), QString());
    QCOMPARE(ReadFileX(path("missing.txt")), QString());
    // Starts with an entry to show that a failed read leaves the caller's list as it was.
    QStringList lines { "kept" };
    ReadFileLines(path("missing.txt"), lines, false);
    QCOMPARE(lines, QStringList { "kept" });
}

void TestTextFiles::readUtf8()
{
    const QString text = QString::fromUtf8("grüße\nzweite Zeile\n");
    QVERIFY(writeBytes(path("u.txt"), text.toUtf8()));
    QCOMPARE(ReadFileX(path("u.txt")), text);
}

void TestTextFiles::readNamedCodec()
{
    const QString text = QString::fromUtf8("中文测试");
    QVERIFY(writeBytes(path("utf8.txt"), text.toUtf8()));
    const QByteArray gbk = systemTool("iconv", { "-f", "UTF-8", "-t", "GBK", path("utf8.txt") });
    QVERIFY(!gbk.isEmpty());
    // If iconv had passed the UTF-8 through unchanged, a reader that ignores the codec name would
    // pass as well.
    QVERIFY(gbk != text.toUtf8());
    QVERIFY(writeBytes(path("gbk.txt"), gbk));
    QCOMPARE(ReadFileEx2(path("gbk.txt"), "GBK"), text);
}

void TestTextFiles::readUnreadableAsOtherUser()
{
    if (!nobodyCanRun(testProgramPath("foundation_child")))
        QSKIP("user 65534 cannot reach the build tree (a parent folder is closed to others)");
    QVERIFY(writeBytes(path("secret.txt"), "a\nb\n"));
    // An empty set takes the rights from the owner too. Root may read such a file all the same,
    // which is why the read is made as an unprivileged user.
    QVERIFY(QFile::setPermissions(path("secret.txt"), QFileDevice::Permissions()));
    ChildResult r = runAsNobody({ "read", path("secret.txt") });
    // The child ends normally with an empty output: an unreadable file reads as empty text and is
    // no failure of the child.
    QVERIFY2(r.started && r.exitCode == 0, r.standardError.constData());
    QCOMPARE(r.standardOutput, QByteArray());
    r = runAsNobody({ "lines", path("secret.txt") });
    QCOMPARE(r.standardOutput, QByteArray("0"));
    // The same child reads it once it is readable, so the case above is real.
    QVERIFY(QFile::setPermissions(path("secret.txt"), QFile::ReadOwner | QFile::ReadOther));
    r = runAsNobody({ "read", path("secret.txt") });
    QCOMPARE(r.standardOutput, QByteArray("a\nb\n"));
}

void TestTextFiles::readLines_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("unique, empty list") << QStringList() << true << QStringList { "a", "b" };
    QTest::newRow("unique, holds a") << QStringList { "a" } << true << QStringList { "a", "b" };
    QTest::newRow("not unique") << QStringList() << false << QStringList { "a", "b", "a" };
    QTest::newRow("unique is case-sensitive")
        << QStringList { "A" } << true << QStringList { "A", "a", "b" };
}

void TestTextFiles::readLines()
{
    QFETCH(QStringList, before);
    QFETCH(bool, unique);
    QFETCH(QStringList, after);
    // Mixes line ends and repeats a. The carriage return must go and the final line break must add
    // no empty entry, which gives a, b, a, or a, b when unique.
    QVERIFY(writeBytes(path("lines.txt"), "a\r\nb\na\n"));
    // before is filled in place: new lines go behind those it holds, and with unique set they are
    // compared with those as well, so a list with A becomes A, a, b.
    ReadFileLines(path("lines.txt"), before, unique);
    QCOMPARE(before, after);
}

void TestTextFiles::saveWritesUtf8WithoutBom()
{
    // Much longer than the new text, so a save that did not shorten the file would leave old bytes
    // behind and change the checksum.
    QVERIFY(writeBytes(path("s.txt"), QByteArray(5000, 'o')));
    // A successful save must clear the error text, not just leave it alone.
    QString error = "stale";
    QVERIFY(SaveFile(QString::fromUtf8("grüße"), path("s.txt"), error));
    QCOMPARE(error, QString());
    // md5sum prints 32 hex digits and then the file name. The text is 7 bytes in UTF-8, and a byte
    // order mark would add 3 more and change the sum.
    QCOMPARE(systemTool("md5sum", { path("s.txt") }).left(32),
        QCryptographicHash::hash(QString::fromUtf8("grüße").toUtf8(), QCryptographicHash::Md5)
            .toHex());
    QVERIFY(SaveFile(QString(), path("s.txt")));
    QCOMPARE(QFileInfo(path("s.txt")).size(), 0);
}

void TestTextFiles::saveCodecs_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("hex");
    // GBK takes two bytes for each of these characters: d6d0 and cec4. In the next row each letter
    // is followed by a zero byte, and a mark would show as fffe in front.
    QTest::newRow("GBK") << "GBK" << QString::fromUtf8("中文") << QByteArray("d6d0cec4");
    QTest::newRow("UTF-16LE, no mark") << "UTF-16LE"
                                       << "ab" << QByteArray("61006200");
    QTest::newRow("UTF-8, no mark") << "UTF-8" << QString::fromUtf8("é") << QByteArray("c3a9");
}

void TestTextFiles::saveCodecs()
{
    QFETCH(QString, codec);
    QFETCH(QString, text);
    QFETCH(QByteArray, hex);
    QVERIFY(SaveFileEx2(text, path("c.txt"), codec));
    QCOMPARE(systemTool("xxd", { "-p", path("c.txt") }).trimmed(), hex);
    if (codec == "GBK")
        QCOMPARE(
            QString::fromUtf8(systemTool("iconv", { "-f", "GBK", "-t", "UTF-8", path("c.txt") })),
            text);
}

void TestTextFiles::saveFailsIntoMissingFolder()
{
    LogCapture log;
    const QString target = path("no/such/folder/f.txt");
    QString error;
    QVERIFY(!SaveFile("x", target, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(log.contains("SaveFileEx failed."));
    // The reason handed back to the caller must also be in the log.
    QVERIFY(log.contains(error));
    QVERIFY(!SaveFileEx2("x", target, "UTF-8"));
    QVERIFY(log.contains("SaveFileEx2 failed."));
    QVERIFY(!SaveFileExAppend("x", target));
    QVERIFY(log.contains("SaveFileExAppend failed."));
    // Cleared so that the next check sees SaveDataFile alone, which reports a failure by its
    // return value and logs nothing.
    log.clear();
    QVERIFY(!SaveDataFile("x", target));
    QVERIFY(log.messages().isEmpty());
}

void TestTextFiles::failedWriteKeepsOldFile()
{
    QByteArray old;
    for (int i = 0; i < 300; ++i)
        old += "old line " + QByteArray::number(i) + "\n";
    // The old text is 3790 bytes (110 + 1080 + 2600 for numbers of one, two and three digits),
    // under the 4096 byte limit set below, while the 10240 bytes to be saved go over it and fail
    // part of the way.
    QVERIFY(writeBytes(path("project.txt"), old));
    QVERIFY(writeBytes(path("reference.txt"), old));

    // The limit is set on a child process, as it would otherwise hold for all further writes of
    // this test program.
    const ChildResult r = runChild(QStringLiteral("prlimit"),
        { "--fsize=4096", testProgramPath("foundation_child"), "save", path("project.txt"),
            "10240" });
    QVERIFY2(r.started, "prlimit did not start");
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.standardOutput.trimmed(), QByteArray("false|File too large"));
    QVERIFY(r.standardError.contains("SaveFileEx failed."));
    QVERIFY(r.standardError.contains("File too large"));

    QCOMPARE(runChild("cmp", { path("project.txt"), path("reference.txt") }).exitCode, 0);
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        (QStringList { "project.txt", "reference.txt" }));

    // The same child succeeds without the limit.
    const ChildResult ok
        = runChild(testProgramPath("foundation_child"), { "save", path("project.txt"), "10240" });
    QCOMPARE(ok.exitCode, 0);
    QCOMPARE(QFileInfo(path("project.txt")).size(), 10240);
}

void TestTextFiles::fullDeviceWrittenDirectly()
{
    const QString device = QStringLiteral("/dev/full");
    // Checked before and after the saves: a save that wrote a new file and renamed it over the
    // target would put a regular file in place of the device.
    QCOMPARE(
        systemTool("stat", { "-c", "%F", device }).trimmed(), QByteArray("character special file"));
    LogCapture log;
    QString error;
    // Writes to this device fail for lack of space, though opening it succeeds, so the error has
    // to be noticed at the write or flush.
    QVERIFY(!SaveFile(QString(100, 'x'), device, error));
    QCOMPARE(error, QString("No space left on device"));
    QVERIFY(log.contains("SaveFileEx failed."));
    QVERIFY(!SaveFileEx2("x", device, "UTF-8"));
    QVERIFY(!SaveDataFile("x", device));
    QCOMPARE(
        systemTool("stat", { "-c", "%F", device }).trimmed(), QByteArray("character special file"));
}

void TestTextFiles::appendAddsCrLf()
{
    QVERIFY(SaveFileExAppend("x", path("a.txt")));
    QVERIFY(SaveFileExAppend("y", path("a.txt")));
    // 78 and 79 are x and y, each followed by 0d0a. The first call also had to create the file.
    QCOMPARE(systemTool("xxd", { "-p", path("a.txt") }).trimmed(), QByteArray("780d0a790d0a"));
}

void TestTextFiles::saveDataFile()
{
    QByteArray bytes;
    // Covers all byte values, zero and both line end characters among them, so a text conversion
    // or a stop at zero would show. The old file is longer, 1000 bytes against 256, to reveal a
    // missing truncation.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    QVERIFY(writeBytes(path("d.bin"), QByteArray(1000, 'z')));
    QVERIFY(SaveDataFile(bytes, path("d.bin")));
    QCOMPARE(readBytes(path("d.bin")), bytes);
}

QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
