// The engine's path and file functions and the file stand-ins under them.
#include "net/skein/skeinfile_p.h"
#include "platform/absolutepath.h"
#include "platform/durablefile.h"
#include "platform/utf8conversion.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

using namespace skein2;

namespace {

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

class TestSkeinFiles : public QObject
{
    Q_OBJECT

private slots:
    void absolutePath_data();
    void absolutePath();
    void getAbsolutePath_data();
    void getAbsolutePath();
    void pathPieces();
    void utf8_data();
    void utf8();
    void wideToUtf8Rejects();
    void fixedSizeFile();
    void fileChecks();
    void renameReplaces();
    void renameAcrossFileSystems();
    void replaceByWrite();
};

void TestSkeinFiles::absolutePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("cwd");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << "downloads/film.mp4"
                              << "/work"
                              << "/work/downloads/film.mp4";
    QTest::newRow("absolute kept") << "/a/b.txt"
                                   << "/work"
                                   << "/a/b.txt";
    QTest::newRow("dot") << "./x/./y"
                         << "/w"
                         << "/w/x/y";
    QTest::newRow("dot dot") << "../x/../y"
                             << "/w/v"
                             << "/w/y";
    QTest::newRow("above root") << "/../../x"
                                << "/"
                                << "/x";
    QTest::newRow("doubled") << "a//b///c"
                             << "/w//"
                             << "/w/a/b/c";
    QTest::newRow("root") << "/"
                          << "/w"
                          << "/";
    QTest::newRow("empty path") << ""
                                << "/w"
                                << "";
    QTest::newRow("relative cwd") << "a"
                                  << "w"
                                  << "";
}

void TestSkeinFiles::absolutePath()
{
    QFETCH(QString, path);
    QFETCH(QString, cwd);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(
                 reelkit::platform::absolutePath(path.toStdString(), cwd.toStdString())),
        expected);
}

void TestSkeinFiles::getAbsolutePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    const QString cwd = QDir::currentPath();
    QTest::newRow("relative") << "downloads/film.mp4" << true << cwd + "/downloads/film.mp4";
    QTest::newRow("backslashes") << "a\\b.txt" << true << cwd + "/a/b.txt";
    QTest::newRow("trailing backslash") << "a\\" << false << "";
    QTest::newRow("trailing slash") << "/tmp/a/" << false << "";
    QTest::newRow("colon") << "/tmp/c:d" << false << "";
    QTest::newRow("question mark") << "/tmp/what?.txt" << false << "";
    for (const char c : { '"', '*', '<', '>', '|' })
        QTest::newRow(qPrintable(QString("char %1").arg(c)))
            << QString("/tmp/a%1b").arg(c) << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestSkeinFiles::getAbsolutePath()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    std::string out = "untouched";
    QCOMPARE(GetAbsolutePath(path.toStdString(), out), ok);
    QCOMPARE(QString::fromStdString(out), ok ? expected : QString("untouched"));
}

void TestSkeinFiles::pathPieces()
{
    QCOMPARE(JoinPath("/a/", "b.txt"), std::string("/a/b.txt"));
    QCOMPARE(JoinPath("/a", "b.txt"), std::string("/a/b.txt"));
    QCOMPARE(JoinPath("", "b.txt"), std::string("b.txt"));
    QCOMPARE(GetFileDir("file.txt"), std::string());
    QCOMPARE(GetFileName("file.txt"), std::string("file.txt"));
    QCOMPARE(GetFileDir("/x/y/file.txt"), std::string("/x/y"));
    QCOMPARE(GetFileName("/x/y/file.txt"), std::string("file.txt"));
    QCOMPARE(asciiToLower(std::string("AbC-Ä")), std::string("abc-Ä"));
}

void TestSkeinFiles::utf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("film.mp4") << true;
    QTest::newRow("two bytes") << QByteArray("\xc3\xa4") << true;
    QTest::newRow("three bytes") << QByteArray("\xe6\x96\x87") << true;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x8e\xac") << true;
    QTest::newRow("highest") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong three") << QByteArray("\xe0\x80\xaf") << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("cut") << QByteArray("ab\xe6\x96") << false;
    QTest::newRow("stray continuation") << QByteArray("a\x80") << false;
    QTest::newRow("five bytes") << QByteArray("\xf8\x88\x80\x80\x80") << false;
}

void TestSkeinFiles::utf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(bool, valid);
    const std::string text = utf8.toStdString();
    const std::wstring wide = Utf8ToUnicode(text);
    QCOMPARE(wide.empty(), !valid);
    if (valid) {
        QCOMPARE(wide, QString::fromUtf8(utf8).toStdWString());
        QCOMPARE(UnicodeToUtf8(wide), text);
    }
}

void TestSkeinFiles::wideToUtf8Rejects()
{
    QCOMPARE(UnicodeToUtf8(std::wstring(1, wchar_t(0xD800))), std::string());
    QCOMPARE(UnicodeToUtf8(std::wstring(1, wchar_t(0x110000))), std::string());
    QCOMPARE(UnicodeToUtf8(L"ok"), std::string("ok"));
}

void TestSkeinFiles::fixedSizeFile()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("five.bin");
    QVERIFY(writeBytes(existing, "12345"));
    QVERIFY(CreateFixedSizeFile(local(existing), 0));
    QCOMPARE(QFileInfo(existing).size(), 0);

    const QString fresh = dir.filePath("missing/folder/big.bin");
    QVERIFY(CreateFixedSizeFile(local(fresh), 1048576));
    QCOMPARE(QFileInfo(fresh).size(), 1048576);
    // The blocks are reserved, not a sparse hole (this file system can).
    struct stat info
    {
    };
    QCOMPARE(::stat(local(fresh).c_str(), &info), 0);
    QVERIFY2(int64_t(info.st_blocks) * 512 >= 1048576, qPrintable(QString::number(info.st_blocks)));

    // Growing keeps the bytes already there.
    const QString grow = dir.filePath("grow.bin");
    QVERIFY(writeBytes(grow, "abc"));
    QVERIFY(CreateFixedSizeFile(local(grow), 10));
    QCOMPARE(readBytes(grow), QByteArray("abc\0\0\0\0\0\0\0", 10));
    QCOMPARE(GetFileSize(local(grow)), int64_t(10));
    QCOMPARE(GetFileSize(local(dir.filePath("nothing"))), int64_t(-1));
}

void TestSkeinFiles::fileChecks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    QVERIFY(!IsFileReadWritable(local(path)));
    QVERIFY(!IsFileReadWritable(""));
    QVERIFY(writeBytes(path, "x"));
    QVERIFY(IsFileReadWritable(local(path)));
    QVERIFY(OpenFile("", "rb") == nullptr);
    QVERIFY(OpenFile(local(path), "") == nullptr);
    FILE* stream = OpenFile(local(path), "rb");
    QVERIFY(stream);
    QVERIFY(fcntl(fileno(stream), F_GETFD) & FD_CLOEXEC);
    QCOMPARE(GetStreamSize(stream), int64_t(1));
    CloseFile(stream);
    QCOMPARE(GetStreamSize(nullptr), int64_t(-1));
    QCOMPARE(SeekFile(nullptr, 0, SEEK_SET), -1);
    QVERIFY(RemoveFile(local(path)));
    QVERIFY(!RemoveFile(local(path)));
    QVERIFY(!RemoveFile(""));
}

void TestSkeinFiles::renameReplaces()
{
    QTemporaryDir dir;
    const QString from = dir.filePath("new.bin");
    const QString to = dir.filePath("old.bin");
    QVERIFY(writeBytes(from, "new content"));
    QVERIFY(writeBytes(to, "old"));
    QVERIFY(RenameFile(local(from), local(to)));
    QCOMPARE(readBytes(to), QByteArray("new content"));
    QVERIFY(!QFile::exists(from));
    QVERIFY(!RenameFile(local(from), local(to)));
    QCOMPARE(readBytes(to), QByteArray("new content"));
}

void TestSkeinFiles::renameAcrossFileSystems()
{
    // /dev/shm is a tmpfs; the sandbox lies on another file system.
    struct statfs shm
    {
    };
    QVERIFY(::statfs("/dev/shm", &shm) == 0);
    QTemporaryDir shmDir("/dev/shm/skein-test-XXXXXX");
    QVERIFY(shmDir.isValid());
    QTemporaryDir dir;
    struct stat a
    {
    }, b {};
    QCOMPARE(::stat(local(shmDir.path()).c_str(), &a), 0);
    QCOMPARE(::stat(local(dir.path()).c_str(), &b), 0);
    QVERIFY2(a.st_dev != b.st_dev, "both folders are on one file system");

    QByteArray content(3 * 1024 * 1024 + 17, 'q');
    content[0] = 'A';
    const QString from = shmDir.filePath("moved.bin");
    const QString to = dir.filePath("target.bin");
    QVERIFY(writeBytes(from, content));
    QVERIFY(writeBytes(to, "previous"));
    QVERIFY(RenameFile(local(from), local(to)));
    QCOMPARE(readBytes(to), content);
    QVERIFY(!QFile::exists(from));
    QVERIFY(!QFile::exists(to + ".moving"));
}

void TestSkeinFiles::replaceByWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("index");
    QVERIFY(writeBytes(path, "old index"));
    QVERIFY(reelkit::platform::writeFileReplacing(local(path), "new index", 0600));
    QCOMPARE(readBytes(path), QByteArray("new index"));
    struct stat info
    {
    };
    QCOMPARE(::stat(local(path).c_str(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
    QVERIFY(!QFile::exists(path + ".new"));
    // A folder that is not there: the write fails and nothing is left.
    QVERIFY(!reelkit::platform::writeFileReplacing(local(dir.filePath("no/index")), "x", 0600));
}

QTEST_GUILESS_MAIN(TestSkeinFiles)
#include "tst_files.moc"
