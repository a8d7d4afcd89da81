/*
 * Checks what the program believes about its host system, in two ways. RHostOsInfo is asked about
 * the running machine, which must be Linux, while OsSpecificAspects is given system numbers, so
 * the rules of other systems can be checked from here too. Two answers live in state shared by the
 * whole process: the case sensitivity override, which its test has to undo, and the OpenGL answer,
 * which is worked out on the first call and then remembered. What happens without a GUI
 * application is therefore tried in a child process.
 */
#include "foundation/rhostosinfo.h"
#include "platform/hostarchitecture.h"

#include "childprogram.h"
#include "objecttracker.h"
#include "systemtool.h"

#include <QtTest>

class TestRHostOsInfo : public QObject
{
    Q_OBJECT

private slots:
    void hostAnswers();
    void architectureNames_data();
    void architectureNames();
    void architectureOfThisMachine();
    void caseSensitivityOverride();
    void perSystemAnswers_data();
    void perSystemAnswers();
    void openGLTriedOnce();
    void openGLWithoutGuiApplication();
};

void TestRHostOsInfo::hostAnswers()
{
    // The number itself is pinned here as well as the named queries below.
    QCOMPARE(int(RHostOsInfo::hostOs()), 1);
    QVERIFY(RHostOsInfo::isLinuxHost());
    QVERIFY(RHostOsInfo::isAnyUnixHost());
    QVERIFY(!RHostOsInfo::isWindowsHost());
    QVERIFY(!RHostOsInfo::isMacHost());
    QCOMPARE(RHostOsInfo::pathListSeparator(), QString(":"));
    QCOMPARE(RHostOsInfo::withExecutableSuffix("ffmpeg"), QString("ffmpeg"));
    QCOMPARE(RHostOsInfo::controlModifier(), Qt::ControlModifier);
}

void TestRHostOsInfo::architectureNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::newRow("i386") << "i386" << 0;
    QTest::newRow("x86_64") << "x86_64" << 1;
    QTest::newRow("ia64") << "ia64" << 2;
    QTest::newRow("arm") << "arm" << 3;
    QTest::newRow("arm64") << "arm64" << 4;
    // A name that is not known gets 4, the same code as arm64, and so does an empty name.
    QTest::newRow("riscv64") << "riscv64" << 4;
    QTest::newRow("empty") << "" << 4;
}

void TestRHostOsInfo::architectureNames()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QCOMPARE(reelkit::platform::architectureCodeFor(name), code);
}

void TestRHostOsInfo::architectureOfThisMachine()
{
    const QString machine = QString::fromLatin1(systemTool("uname", { "-m" }).trimmed());
    // The kernel's names differ from those in the table above: it says i686 where that has i386,
    // and aarch64 where that has arm64. Both spellings must end at the same code.
    const QMap<QString, int> codes { { "x86_64", 1 }, { "i386", 0 }, { "i686", 0 }, { "ia64", 2 },
        { "armv7l", 3 }, { "aarch64", 4 } };
    // Without this check, value() would return 0 for an unlisted machine, which is the code of
    // i386.
    if (!codes.contains(machine))
        QSKIP("no known answer for this machine");
    QCOMPARE(int(RHostOsInfo::hostArchitecture()), codes.value(machine));
}

void TestRHostOsInfo::caseSensitivityOverride()
{
    QCOMPARE(RHostOsInfo::fileNameCaseSensitivity(), Qt::CaseSensitive);
    RHostOsInfo::setOverrideFileNameCaseSensitivity(Qt::CaseInsensitive);
    QCOMPARE(RHostOsInfo::fileNameCaseSensitivity(), Qt::CaseInsensitive);
    RHostOsInfo::unsetOverrideFileNameCaseSensitivity();
    QCOMPARE(RHostOsInfo::fileNameCaseSensitivity(), Qt::CaseSensitive);
    // An override equal to the host's own answer must work too, not just one that differs.
    RHostOsInfo::setOverrideFileNameCaseSensitivity(Qt::CaseSensitive);
    QCOMPARE(RHostOsInfo::fileNameCaseSensitivity(), Qt::CaseSensitive);
    // The override is static and would otherwise carry over into the tests that follow.
    RHostOsInfo::unsetOverrideFileNameCaseSensitivity();
}

void TestRHostOsInfo::perSystemAnswers_data()
{
    QTest::addColumn<int>("os");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("nativePath");
    QTest::addColumn<int>("caseSensitivity");
    QTest::addColumn<int>("modifier");
    // The row name is the OsType number. Only this row expects the .exe suffix, the semicolon and
    // backslashes.
    QTest::newRow("0") << 0 << "tool.exe"
                       << ";"
                       << "C:\\a\\b\\c.txt" << int(Qt::CaseInsensitive) << int(Qt::ControlModifier);
    // This row mixes rules: file names ignore case as in row 0, but suffix, separator and path are
    // those of row 5, and the control modifier is Meta.
    QTest::newRow("2") << 2 << "tool"
                       << ":"
                       << "C:/a/b/c.txt" << int(Qt::CaseInsensitive) << int(Qt::MetaModifier);
    QTest::newRow("5") << 5 << "tool"
                       << ":"
                       << "C:/a/b/c.txt" << int(Qt::CaseSensitive) << int(Qt::ControlModifier);
}

void TestRHostOsInfo::perSystemAnswers()
{
    QFETCH(int, os);
    QFETCH(QString, executable);
    QFETCH(QString, separator);
    QFETCH(QString, nativePath);
    QFETCH(int, caseSensitivity);
    QFETCH(int, modifier);
    const OsType type = OsType(os);
    QCOMPARE(OsSpecificAspects::withExecutableSuffix(type, "tool"), executable);
    QCOMPARE(OsSpecificAspects::pathListSeparator(type), separator);
    QCOMPARE(OsSpecificAspects::pathWithNativeSeparators(type, "C:/a/b/c.txt"), nativePath);
    QCOMPARE(int(OsSpecificAspects::fileNameCaseSensitivity(type)), caseSensitivity);
    QCOMPARE(int(OsSpecificAspects::controlModifier(type)), modifier);
}

void TestRHostOsInfo::openGLTriedOnce()
{
    // Trying a context makes QObjects (the context and its surface); a
    // remembered answer makes none.
    ObjectTracker objects;
    QString first;
    // This must be the first OpenGL question in the process, since a remembered answer creates no
    // objects and the next check would fail. No other test here asks it directly.
    const bool answer = RHostOsInfo::canCreateOpenGLContext(&first);
    QVERIFY(objects.created() > 0);
    objects.resetCreated();
    QString second;
    QCOMPARE(RHostOsInfo::canCreateOpenGLContext(&second), answer);
    // The message pointer is optional; null is accepted.
    QCOMPARE(RHostOsInfo::canCreateOpenGLContext(nullptr), answer);
    QCOMPARE(objects.created(), 0);
    // The message text is compared only on the offscreen platform, where no context is expected.
    // Elsewhere the answer depends on the machine, and only its repetition is checked.
    if (QGuiApplication::platformName() == "offscreen") {
        QVERIFY(!answer);
        QCOMPARE(first, QString("Cannot create OpenGL context."));
        QCOMPARE(second, first);
    }
}

void TestRHostOsInfo::openGLWithoutGuiApplication()
{
    // QTEST_MAIN gives this process a QGuiApplication, so the case without one needs another
    // program. It prints the answer and the message with a bar between them.
    const ChildResult r = runChild(testProgramPath("foundation_child"), { "opengl" });
    QVERIFY(r.started);
    QCOMPARE(r.exitStatus, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.standardOutput.trimmed(), QByteArray("false|Cannot create OpenGL context."));
}

QTEST_MAIN(TestRHostOsInfo)
#include "tst_rhostosinfo.moc"
