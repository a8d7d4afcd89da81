// A main window's sub-programs, real programs all: the test host exiting
// with the hand-over code, the shell sleeping or exiting at once, files that
// are missing or cannot run, and a parent that hands over and ends while its
// sub-program goes on writing.

#include "childprogram.h"
#include "logcapture.h"
#include "testfiles.h"
#include "waitfor.h"
#include "widgettest.h"

#include "shell/rapplication.h"
#include "shell/rbasemainwnd.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// A host's window, recording what the sub-program's end did to it.
class Window : public RBaseMainWnd
{
public:
    Window()
        : RBaseMainWnd(true, true, nullptr)
    { }
    QStringList events;
    LogCapture* log = nullptr;
    void update_ui_text() override
    {
        // The language is set up again before the texts.
        const bool languageFirst = log && log->contains(QStringLiteral("Program Language:"));
        events << (languageFirst ? QStringLiteral("texts after language")
                                 : QStringLiteral("texts"));
    }
};

QString host()
{
    return testProgramPath(QStringLiteral("apphost"));
}

const QString kShell = QStringLiteral("/bin/sh");

void showWindow(QWidget* window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

} // namespace

class TestSubPrograms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void handOverEndsTheApplication_data();
    void handOverEndsTheApplication();
    void windowStepsAsideAndComesBack_data();
    void windowStepsAsideAndComesBack();
    void languageChangedBySubProgram();
    void missingProgram();
    void programThatCannotRun();
    void quickProgramLeavesTheWindowShown();
    void handedOverProgramOutlivesItsParent();
};

void TestSubPrograms::initTestCase()
{
    QVERIFY(!host().isEmpty());
    QVERIFY(!testProgramPath(QStringLiteral("subparent")).isEmpty());
}

void TestSubPrograms::init()
{
    QGuiApplication::clipboard()->clear();
}

void TestSubPrograms::handOverEndsTheApplication_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("exitCode");
    const QStringList handOver = { QStringLiteral("--action=exit:-110") };
    // -110 reaches a parent here as its low byte.
    QTest::newRow("exit -110, mode -1") << -1 << host() << handOver << QString() << "146";
    QTest::newRow("exit -110, mode 0") << 0 << host() << handOver << QString() << "146";
    QTest::newRow("exit -110, mode 1") << 1 << host() << handOver << QString() << "146";
    QTest::newRow("exit 0, the clipboard says so")
        << 0 << kShell << QStringList { QStringLiteral("-c"), QStringLiteral("exit 0") }
        << QStringLiteral("ExitCode_-110") << "0";
}

void TestSubPrograms::handOverEndsTheApplication()
{
    QFETCH(int, mode);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, clipboard);
    QFETCH(QString, exitCode);
    LogCapture log;
    Window window;
    showWindow(&window);
    if (!clipboard.isEmpty())
        QGuiApplication::clipboard()->setText(clipboard);
    bool exited = false;
    QVERIFY(window.openSubProgram(program, arguments, mode, [&exited] { exited = true; }) > 0);
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!window.isVisible());
    QVERIFY(!exited);
    // Handing over closes the window, which may end the application before
    // the sub-program does.
    if (mode >= 0)
        QVERIFY(log.contains(QStringLiteral("Sub Program Exit: ") + exitCode));
}

void TestSubPrograms::windowStepsAsideAndComesBack_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("mode 0: hidden") << 0 << QString();
    QTest::newRow("mode 1: minimised") << 1 << QString();
    QTest::newRow("mode 0, the clipboard in other letters") << 0 << QStringLiteral("exitcode_-110");
}

void TestSubPrograms::windowStepsAsideAndComesBack()
{
    QFETCH(int, mode);
    QFETCH(QString, clipboard);
    Window window;
    showWindow(&window);
    QGuiApplication::clipboard()->setText(clipboard);
    bool backAtExit = false;
    bool exited = false;
    QVERIFY(window.openSubProgram(kShell, { QStringLiteral("-c"), QStringLiteral("sleep 1") }, mode,
                [&] {
                    exited = true;
                    backAtExit = window.isVisible() && !window.isMinimized();
                })
        > 0);
    if (mode == 0)
        QVERIFY(waitFor([&window] { return !window.isVisible(); }));
    else
        QVERIFY(waitFor([&window] { return window.isMinimized(); }));
    QVERIFY(!exited);
    QVERIFY(waitFor([&exited] { return exited; }, 30000));
    QVERIFY(backAtExit);
}

// "ChangLang" on the clipboard when the sub-program ends: the language is
// set up again, then the window's texts, then the caller hears of the end.
void TestSubPrograms::languageChangedBySubProgram()
{
    LogCapture log;
    Window window;
    window.log = &log;
    showWindow(&window);
    QVERIFY(window.openSubProgram(kShell, { QStringLiteral("-c"), QStringLiteral("sleep 0.5") }, 0,
                [&window] { window.events << QStringLiteral("exit"); })
        > 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("ChangLang"));
    QVERIFY(waitFor([&window] { return window.events.contains(QStringLiteral("exit")); }, 30000));
    QCOMPARE(window.events,
        QStringList({ QStringLiteral("texts after language"), QStringLiteral("exit") }));
    QVERIFY(window.isVisible());
}

void TestSubPrograms::missingProgram()
{
    Window window;
    showWindow(&window);
    bool exited = false;
    QCOMPARE(window.openSubProgram(QDir::current().filePath(QStringLiteral("no-such-program")), {},
                 0, [&exited] { exited = true; }),
        0);
    QVERIFY(exited);
    QTest::qWait(300);
    QVERIFY(window.isVisible());
}

// The program fails to start (-150): the window comes back at once, before
// it ever stepped aside, and stays.
void TestSubPrograms::programThatCannotRun()
{
    const QString file = QDir::current().filePath(QStringLiteral("not-executable"));
    QVERIFY(writeBytes(file, "#!/bin/sh\nexit 0\n"));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    LogCapture log;
    Window window;
    showWindow(&window);
    bool exited = false;
    QCOMPARE(window.openSubProgram(file, {}, 0, [&exited] { exited = true; }), 0);
    QVERIFY(exited);
    QVERIFY(log.contains(QStringLiteral("Sub Program Exit: -150")));
    QTest::qWait(300);
    QVERIFY(window.isVisible());
}

// A program done before the window steps aside: the step aside does not
// come, so the window stays.
void TestSubPrograms::quickProgramLeavesTheWindowShown()
{
    Window window;
    showWindow(&window);
    bool exited = false;
    QVERIFY(window.openSubProgram(kShell, { QStringLiteral("-c"), QStringLiteral("sleep 0.05") }, 0,
                [&exited] { exited = true; })
        > 0);
    QVERIFY(waitFor([&exited] { return exited; }, 30000));
    QTest::qWait(400);
    QVERIFY(window.isVisible());
}

// The parent hands over and ends; the sub-program, writing to both of its
// outputs after that, lives on to leave its marker.
void TestSubPrograms::handedOverProgramOutlivesItsParent()
{
    const QString marker = QDir::current().filePath(QStringLiteral("outlived.txt"));
    QFile::remove(marker);
    const ChildResult parent = runChild(testProgramPath(QStringLiteral("subparent")),
        { kShell, QStringLiteral("-c"),
            QStringLiteral("sleep 1; echo late >&2; echo late; touch \"$0\""), marker },
        30000);
    QVERIFY(parent.started && !parent.timedOut);
    QCOMPARE(parent.exitCode, 0);
    QVERIFY(parent.standardOutput.contains("PARENT DONE"));
    QVERIFY(!parent.standardOutput.contains("NOT STARTED"));
    QVERIFY(!QFileInfo::exists(marker));
    QVERIFY(waitForFile(marker, 15000));
}

int main(int argc, char** argv)
{
    widgettest::prepareEnvironment();
    RApplication application(argc, argv);
    TestSubPrograms test;
    const int failures = QTest::qExec(&test, argc, argv);
    application.cleanResource();
    return failures;
}

#include "tst_subprograms.moc"
