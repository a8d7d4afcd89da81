/*
 * Checks that an RFileInfo answers from the file's present state and not from its state at
 * construction. Each test starts from init(), which makes a clip of 1234 bytes with a fixed
 * modification time, so the expected texts can be written out literally. The tests then alter the
 * clip with the truncate and touch programs and ask the same object again. Expected sums come from
 * md5sumOf, applied to the clip or to a file holding the identity text. main() sets the time zone
 * before the tests run, because the identity text depends on it.
 */
#include "foundation/filehash.h"
#include "foundation/rfileinfo.h"

#include "systemtool.h"

#include <QtTest>

#include <ctime>

namespace {

// Returns a null string when the file cannot be opened, which matches no 32-digit sum.
QString md5sumOfText(const QDir& dir, const QString& text)
{
    const QString path = dir.filePath("identity.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(text.toUtf8());
    // Closing flushes QFile's buffer; md5sumOf reads the file by its path and could otherwise miss
    // the text.
    file.close();
    return md5sumOf(path);
}

} // namespace

class TestRFileInfo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void identityText();
    void keptObjectSeesChanges();
    void validity_data();
    void validity();
    void missingFile();
    void copies();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString clip;
};

void TestRFileInfo::init()
{
    // init() also runs before each data row, so reset() deletes the previous folder with its clip.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    clip = m_dir->filePath("clip.mp4");
    systemTool("truncate", { "-s", "1234", clip });
    // Resizing updates the modification time, so touch has to come last.
    systemTool("touch", { "-d", "2024-01-02 03:04:05", clip });
}

void TestRFileInfo::identityText()
{
    const RFileInfo info(clip);
    // Upper-cased file name, local modification time and size, joined without separators:
    // CLIP.MP4, 2024-01-02 03:04:05, 1234.
    const QString id = QStringLiteral("CLIP.MP42024-01-02 03:04:051234");
    QCOMPARE(info.getIDStr(), id);
    const QDir dir(m_dir->path());
    QCOMPARE(info.getMD5(true), md5sumOfText(dir, id));
    QCOMPARE(getFileMD5ByFilePath(clip), md5sumOfText(dir, id));
    QCOMPARE(info.getMD5(false), md5sumOf(clip));
}

void TestRFileInfo::keptObjectSeesChanges()
{
    const RFileInfo info(clip);
    const QString byIdentity = info.getMD5(true);
    const QString byBytes = info.getMD5(false);

    systemTool("touch", { "-d", "2024-05-06 07:08:09", clip });
    QCOMPARE(info.getIDStr(), QStringLiteral("CLIP.MP42024-05-06 07:08:091234"));
    // Only the time has changed, so the identity sum moves while the sum over the bytes stays.
    QVERIFY(info.getMD5(true) != byIdentity);
    QCOMPARE(info.getMD5(false), byBytes);

    systemTool("truncate", { "-s", "2000", clip });
    QVERIFY(info.getIDStr().endsWith("2000"));
    QVERIFY(info.getMD5(false) != byBytes);
}

void TestRFileInfo::validity_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("valid");
    // The limit lies between these two rows: 100 bytes is still invalid, 101 is valid.
    QTest::newRow("100 bytes") << 100 << false;
    QTest::newRow("101 bytes") << 101 << true;
    QTest::newRow("empty") << 0 << false;
}

void TestRFileInfo::validity()
{
    QFETCH(int, size);
    QFETCH(bool, valid);
    const RFileInfo info(clip);
    QVERIFY(info.isValid()); // seen at 1234 bytes, then shrunk
    systemTool("truncate", { "-s", QString::number(size), clip });
    QCOMPARE(info.isValid(), valid);
}

void TestRFileInfo::missingFile()
{
    const RFileInfo info(m_dir->filePath("missing.mp4"));
    QVERIFY(!info.isValid());
    // With no file to read, a sum still has 32 digits but differs from call to call, so it cannot
    // serve as a lasting key.
    const QString first = info.getMD5(false);
    const QString second = info.getMD5(true);
    QCOMPARE(first.size(), 32);
    QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(second).hasMatch());
    QVERIFY(first != second);
    QVERIFY(info.getMD5(true) != second);
}

void TestRFileInfo::copies()
{
    const RFileInfo info(clip);
    RFileInfo copy(info);
    RFileInfo assigned;
    QVERIFY(!assigned.isValid());
    assigned = copy;
    QCOMPARE(assigned.getIDStr(), info.getIDStr());
    QCOMPARE(copy.getMD5(true), info.getMD5(true));
}

int main(int argc, char** argv)
{
    // Identity texts carry local time; the dates above are written in UTC.
    qputenv("TZ", "UTC");
    // Makes the C library take up the new TZ value.
    tzset();
    QCoreApplication app(argc, argv);
    TestRFileInfo test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_rfileinfo.moc"
