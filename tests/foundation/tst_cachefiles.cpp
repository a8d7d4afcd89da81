/*
 * Checks the text cache: what set_cache_file stores must land in the cache_data folder, and
 * get_cache_from_file must hand it back only when it is large and recent enough. initTestCase runs
 * first and keeps the folder in m_folder, which the tests use to age, read or plant files without
 * going through the cache. A missing or refused entry reads as an empty string.
 */
#include "foundation/cachefiles.h"
#include "foundation/folders.h"

#include "systemtool.h"

#include <QtTest>

class TestCacheFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void freshnessAndSize_data();
    void freshnessAndSize();
    void setWritesIntoCacheFolder();
    void namesOutsideRefused();

private:
    // File names are joined to this with a plain +, so it has to end in a separator.
    QString m_folder;
};

void TestCacheFiles::initTestCase()
{
    m_folder = getAppDataFolder("cache_data");
    QVERIFY(QFileInfo(m_folder).isDir());
    QVERIFY(m_folder.startsWith(QString::fromLocal8Bit(qgetenv("REELKIT_TEST_SANDBOX"))));
}

void TestCacheFiles::freshnessAndSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("age");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("returned");
    // The size limit lies between 50 bytes, refused, and 60, returned. A 3 day old file fails for
    // 1 day and passes for 5.
    QTest::newRow("40 bytes, fresh") << 40 << "" << 1 << false;
    QTest::newRow("50 bytes, fresh") << 50 << "" << 1 << false;
    QTest::newRow("60 bytes, fresh") << 60 << "" << 1 << true;
    QTest::newRow("60 bytes, 3 days old, 1 day") << 60 << "3 days ago" << 1 << false;
    QTest::newRow("60 bytes, 3 days old, 5 days") << 60 << "3 days ago" << 5 << true;
}

void TestCacheFiles::freshnessAndSize()
{
    QFETCH(int, size);
    QFETCH(QString, age);
    QFETCH(int, days);
    QFETCH(bool, returned);
    // Two bytes per character in UTF-8: the limit counts bytes.
    const QString text(size / 2, QChar(0x00FC));
    QCOMPARE(text.toUtf8().size(), size);
    QVERIFY(set_cache_file("entry.json", text));
    if (!age.isEmpty())
        systemTool("touch", { "-d", age, m_folder + "entry.json" });
    QCOMPARE(get_cache_from_file("entry.json", days), returned ? text : QString());
}

void TestCacheFiles::setWritesIntoCacheFolder()
{
    const QString text(64, 'c');
    QVERIFY(set_cache_file("plain.txt", text));
    QFile file(m_folder + "plain.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), text.toUtf8());
    QCOMPARE(get_cache_from_file("missing.txt", 30), QString());
}

void TestCacheFiles::namesOutsideRefused()
{
    const QString text(64, 'o');
    QVERIFY(!set_cache_file("../escaped.txt", text));
    QVERIFY(!QFile::exists(QDir(m_folder).filePath("../escaped.txt")));
    // Holds 64 bytes and is fresh, so only its name can be the reason for the empty result.
    QFile outside(QDir(m_folder).filePath("../outside.txt"));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write(text.toUtf8());
    outside.close();
    QCOMPARE(get_cache_from_file("../outside.txt", 30), QString());
    QCOMPARE(get_cache_from_file("", 30), QString());
}

QTEST_GUILESS_MAIN(TestCacheFiles)
#include "tst_cachefiles.moc"
