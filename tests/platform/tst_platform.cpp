// The platform layer's answers on this OS.

#include "platform/dynamicmodule.h"
#include "platform/executablepath.h"
#include "platform/memorystatus.h"
#include "platform/toolname.h"
#include "platform/windowsversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace reelkit::platform;

// Each test covers one helper of the platform layer. Most use fixed input, while the executable's
// folder and the memory status are read from the running system.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void windowsVersion();
    void missingModuleIsSkipped();
    void moduleExportsAreCalled();
    void executableDirectoryMatchesQt();
    void toolNames_data();
    void toolNames();
    void memInfoText();
    void memoryOfThisMachine();
};

void TestPlatform::windowsVersion()
{
    // Answered as a current Windows 10.
    QVERIFY(!isWindows7OrLower());
    QVERIFY(!isWindows8OrLower());
    // Together the four answers place the reported version above Windows 8 and below Windows 11.
    QVERIFY(isWindows8OrLater());
    QVERIFY(!isWindows11OrLater());
}

void TestPlatform::missingModuleIsSkipped()
{
    ModuleHandle module = loadModule("RTWorkQ.dll");
    QVERIFY(module == nullptr);
    // A null handle must be accepted by both lookup and unload, so callers can go through the same
    // steps when the module is absent.
    QVERIFY(moduleFunction(module, "RtwqStartup") == nullptr);
    unloadModule(module); // harmless
    QVERIFY(loadModule(nullptr) == nullptr);
}

void TestPlatform::moduleExportsAreCalled()
{
    ModuleHandle module = loadModule(FAKE_RTWQ_MODULE);
    QVERIFY(module != nullptr);
    QVERIFY(moduleFunction(module, "NoSuchExport") == nullptr);
    QVERIFY(moduleFunction(module, nullptr) == nullptr);
    ModuleFunction startup = moduleFunction(module, "RtwqStartup");
    ModuleFunction shutdown = moduleFunction(module, "RtwqShutdown");
    QVERIFY(startup && shutdown);
    // Both calls must come before unloadModule, since the function pointers lead into the module's
    // code.
    startup();
    shutdown();
    unloadModule(module);
    QVERIFY(QFileInfo::exists(QStringLiteral("rtwq-started")));
    QVERIFY(QFileInfo::exists(QStringLiteral("rtwq-stopped")));
}

void TestPlatform::executableDirectoryMatchesQt()
{
    QCOMPARE(executableDirectory(), QCoreApplication::applicationDirPath());
    // Without a slash at the end, callers can append "/" and a file name.
    QVERIFY(!executableDirectory().endsWith(QLatin1Char('/')));
}

void TestPlatform::toolNames_data()
{
    QTest::addColumn<QString>("windowsName");
    QTest::addColumn<QString>("name");
    QTest::newRow("ffmpeg") << QStringLiteral("ffmpeg.exe") << QStringLiteral("ffmpeg");
    // The extension is matched in any case, and the rest of the name keeps its own: "ZIP.EXE"
    // gives "ZIP", not "zip".
    QTest::newRow("upper case") << QStringLiteral("ZIP.EXE") << QStringLiteral("ZIP");
    QTest::newRow("no extension") << QStringLiteral("ffprobe") << QStringLiteral("ffprobe");
    // Only the .exe ending is dropped; other extensions stay.
    QTest::newRow("other extension")
        << QStringLiteral("opengl32.dll") << QStringLiteral("opengl32.dll");
}

void TestPlatform::toolNames()
{
    QFETCH(QString, windowsName);
    QFETCH(QString, name);
    QCOMPARE(toolFileName(windowsName), name);
}

void TestPlatform::memInfoText()
{
    const MemoryStatus status = parseMemInfo("MemTotal:       16000 kB\n"
                                             "MemFree:         1000 kB\n"
                                             "MemAvailable:    4000 kB\n");
    QCOMPARE(status.totalBytes, qint64(16000) * 1024);
    QCOMPARE(status.availableBytes, qint64(4000) * 1024);
    // Load is the share that isn't available: (16000 - 4000) / 16000 is 75 percent. Counting from
    // MemFree would give about 93.
    QCOMPARE(status.loadPercent(), 75);
    // Without a usable total there is no percentage, and -1 says so.
    QCOMPARE(parseMemInfo("garbage\n").loadPercent(), -1);
}

void TestPlatform::memoryOfThisMachine()
{
    const MemoryStatus status = memoryStatus();
    QVERIFY(status.totalBytes > 0);
    QVERIFY(status.availableBytes >= 0);
    // The real values vary, so only their range is checked. The lower bound also rules out the -1
    // for unknown.
    QVERIFY(status.loadPercent() >= 0 && status.loadPercent() <= 100);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
