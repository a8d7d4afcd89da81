// The command line as a host program gets it: the test host runs with
// exactly the arguments under test (the language switch reads its word by
// position, so nothing else may be added) and the test reads what it
// printed, stored and logged.

#include "childprogram.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// The host runs under the default application name.
QString dataFolder()
{
    // The host inherits this variable, since runHost() hands on a copy of this process's
    // environment, so test and host work in the same folder. init() deletes that folder with
    // everything in it.
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ReelstoneSoft");
}

QString hostPath()
{
    return testProgramPath(QStringLiteral("apphost"));
}

// The default program is looked up again on each call; parameterMap() passes a copy in another
// folder instead.
ChildResult runHost(const QStringList& arguments, const QString& program = hostPath())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The request to print goes through the environment because an extra argument would change
    // para_count and shift the language word's position.
    env.insert(QStringLiteral("APPHOST_PRINT_PARAMS"), QStringLiteral("1"));
    // A crash restart shows the crash message, which the host then closes.
    env.insert(QStringLiteral("APPHOST_CLOSE_CRASH_MESSAGE"), QStringLiteral("1"));
    return runChild(program, arguments, 60000, env);
}

// Gives what follows the prefix on each line that starts with it, in the order printed: "param=k",
// TAB, "2" with the prefix "param=" becomes "k", TAB, "2". No such line gives an empty list.
QStringList printed(const ChildResult& result, const QString& prefix)
{
    QStringList out;
    for (const QString& line : QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            out << line.mid(prefix.size());
    }
    return out;
}

// Returns an empty list when there is no log file or more than one, so callers check for that
// before they use first() or last().
QStringList logLines()
{
    const QDir logs(dataFolder() + QStringLiteral("/logs"));
    const QStringList files = logs.entryList({ QStringLiteral("*.log") }, QDir::Files);
    return files.size() == 1 ? readLines(logs.filePath(files.first())) : QStringList();
}

QStringList linesWith(const QStringList& lines, const QString& fragment)
{
    QStringList out;
    for (const QString& line : lines) {
        if (line.contains(fragment))
            out << line;
    }
    return out;
}

// The language as an INI reader other than Qt's sees it.
QString iniLanguage()
{
    QProcess python;
    // Prints a Python list with the lang value of each section that has one. "['de.qm']" therefore
    // also shows that only one section holds the key, and a missing file gives "[]", because
    // read() skips files it cannot open.
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import configparser, sys\n"
                           "c = configparser.ConfigParser()\n"
                           "c.read(sys.argv[1], encoding='utf-8')\n"
                           "print([c[s]['lang'] for s in c.sections() if 'lang' in c[s]])\n"),
            dataFolder() + QStringLiteral("/config_new.ini") });
    // Also false when python3 could not be started, so that case returns the same text and fails
    // the comparison with it.
    if (!python.waitForFinished(30000))
        return QStringLiteral("<python3 did not finish>");
    // Standard error is appended so that a Python traceback appears in the failed comparison
    // instead of an empty string.
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError())
        .trimmed();
}

} // namespace

class TestAppCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void parameterMap_data();
    void parameterMap();
    void parameterCountWithoutArguments();
    void installerLanguage_data();
    void installerLanguage();
    void crashRestart_data();
    void crashRestart();
};

void TestAppCommandLine::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so a missing host is reported once and
    // not as a row of failed starts.
    QVERIFY2(!hostPath().isEmpty(), "apphost not built");
}

// Every case starts from a machine where the host never ran.
void TestAppCommandLine::init()
{
    // Qt Test calls init() before each data row, not just once per function. Without the removal a
    // language stored by one row could carry over into the next, and old log lines would upset the
    // counts.
    QDir(dataFolder()).removeRecursively();
}

void TestAppCommandLine::parameterMap_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("programFolder"); // empty: the built host
    QTest::addColumn<QStringList>("map"); // key TAB value, in key order

    // "a=b=c" splits at its first "=", into key "a" and value "b=c". It is expected before "width"
    // although it was passed second, because the map is listed by key.
    QTest::newRow("blanks around key and value; value with =")
        << QStringList { QStringLiteral(" width = 1280 "), QStringLiteral("a=b=c") } << QString()
        << QStringList { QStringLiteral("a\tb=c"), QStringLiteral("width\t1280") };
    // An argument without "=" gets an entry only if it starts with two dashes, and then it is its
    // own value. "-x" and "plain" leave none but still count in para_count.
    QTest::newRow("only -- switches stand alone")
        << QStringList { QStringLiteral("-x"), QStringLiteral("plain"), QStringLiteral("--x") }
        << QString() << QStringList { QStringLiteral("--x\t--x") };
    // Three arguments give two entries here, while para_count is still 4 with the program path.
    QTest::newRow("a repeated key keeps the last value")
        << QStringList { QStringLiteral("k=1"), QStringLiteral("--record"), QStringLiteral("k=2") }
        << QString()
        << QStringList { QStringLiteral("--record\t--record"), QStringLiteral("k\t2") };
    // The program path is parsed like any argument.
    const QString folder = QDir::currentPath() + QStringLiteral("/bin=x");
    // The path ".../bin=x/apphost" splits into key ".../bin" and value "x/apphost". "--x" comes
    // first since "-" sorts before "/". The row needs a current folder whose own path has no "=".
    QTest::newRow("= in the program path")
        << QStringList { QStringLiteral("--x") } << folder
        << QStringList {
               QStringLiteral("--x\t--x"),
               QDir::currentPath() + QStringLiteral("/bin\tx/apphost"),
           };
}

void TestAppCommandLine::parameterMap()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, programFolder);
    QFETCH(QStringList, map);
    QString program = hostPath();
    if (!programFolder.isEmpty()) {
        QVERIFY(QDir().mkpath(programFolder));
        program = programFolder + QStringLiteral("/apphost");
        // QFile::copy() does not overwrite, so a copy left by an earlier run has to go first. The
        // result is ignored because usually there is nothing to remove.
        QFile::remove(program);
        QVERIFY(QFile::copy(hostPath(), program));
    }
    const ChildResult r = runHost(arguments, program);
    QVERIFY(r.started && !r.timedOut);
    QCOMPARE(r.exitCode, 0);
    // The program path counts as a parameter, hence the + 1. Comparing lists also requires the
    // line to be printed exactly once.
    QCOMPARE(printed(r, QStringLiteral("para_count=")),
        QStringList { QString::number(arguments.size() + 1) });
    // The whole list is compared, so an unexpected extra entry fails as well as a missing one.
    QCOMPARE(printed(r, QStringLiteral("param=")), map);
}

void TestAppCommandLine::parameterCountWithoutArguments()
{
    const ChildResult r = runHost({});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(printed(r, QStringLiteral("para_count=")), QStringList { QStringLiteral("1") });
    // The program path alone makes no entry, as it has neither "=" nor leading dashes.
    QCOMPARE(printed(r, QStringLiteral("param=")), QStringList());
}

void TestAppCommandLine::installerLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    // "stored" is the choice written to both settings files, "installed" the translation the log
    // reports; they differ in the Japanese row.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("installed");

    QTest::newRow("switch and word")
        << QStringList { QStringLiteral("--language"), QStringLiteral("German") }
        << QStringLiteral("de.qm") << QStringLiteral("de.qm");
    // The host has ja.qm only in its second folder, which the set-up does
    // not look in first: the stored choice stays, English is installed.
    QTest::newRow("joined") << QStringList { QStringLiteral("--language=Japanese") }
                            << QStringLiteral("ja.qm") << QStringLiteral("en.qm");
    // A word in second position wins over the one joined to the switch.
    QTest::newRow("joined, then a word")
        << QStringList { QStringLiteral("--language=Japanese"), QStringLiteral("German") }
        << QStringLiteral("de.qm") << QStringLiteral("de.qm");
    QTest::newRow("switch alone") << QStringList { QStringLiteral("--language") }
                                  << QStringLiteral("en.qm") << QStringLiteral("en.qm");
    // The word is taken by position: the switch has to come first.
    QTest::newRow("switch not first") << QStringList { QStringLiteral("a.mp4"),
        QStringLiteral("--language"), QStringLiteral("German") }
                                      << QStringLiteral("en.qm") << QStringLiteral("en.qm");
}

void TestAppCommandLine::installerLanguage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stored);
    QFETCH(QString, installed);

    const ChildResult r = runHost(arguments);
    QVERIFY(r.started && !r.timedOut);
    QCOMPARE(r.exitCode, 0);
    // Compared byte for byte, so a trailing newline in the file would fail.
    QCOMPARE(readBytes(dataFolder() + QStringLiteral("/configs/shared_lang.txt")), stored.toUtf8());
    QCOMPARE(iniLanguage(), QStringLiteral("['%1']").arg(stored));

    const QStringList lines = logLines();
    QVERIFY(!lines.isEmpty());
    // Checked before first() below, which needs a non-empty list.
    QCOMPARE(linesWith(lines, QStringLiteral("Program Language:")).size(), 1);
    QVERIFY2(linesWith(lines, QStringLiteral("Program Language:"))
                 .first()
                 .endsWith(QStringLiteral("Program Language: \"%1\"").arg(installed)),
        qPrintable(lines.join(QLatin1Char('\n'))));
    // The program does not start: straight to the shut-down.
    QVERIFY(linesWith(lines, QStringLiteral("Start Application...")).isEmpty());
    QVERIFY(lines.last().endsWith(QStringLiteral("Unload Log,Exception Handler.....")));
}

void TestAppCommandLine::crashRestart_data()
{
    QTest::addColumn<QStringList>("arguments");
    // True when the program is expected to start normally, false when it should only show the
    // crash message.
    QTest::addColumn<bool>("starts");

    // With --fix-appdata beside it, --crash no longer keeps the program from starting.
    QTest::newRow("--crash --fix-appdata")
        << QStringList { QStringLiteral("--crash"), QStringLiteral("--fix-appdata") } << true;
    QTest::newRow("--Crash (keys are case-sensitive)")
        << QStringList { QStringLiteral("--Crash") } << true;
    QTest::newRow("--crash") << QStringList { QStringLiteral("--crash") } << false;
}

void TestAppCommandLine::crashRestart()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, starts);

    const ChildResult r = runHost(arguments);
    QVERIFY(r.started && !r.timedOut);
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = logLines();
    QVERIFY(!lines.isEmpty());
    QCOMPARE(linesWith(lines, QStringLiteral("Start Application...")).size(), starts ? 1 : 0);
    // The crash message, titled so.
    const QStringList crashed
        = printed(r, QStringLiteral("modal: ")).filter(QStringLiteral("Program crashed"));
    if (starts) {
        // A normal start must not show the message; the checks after this block concern the crash
        // row alone.
        QVERIFY(crashed.isEmpty());
        return;
    }
    // The sheets are built before the report, so that it is styled.
    const QStringList sheets = linesWith(lines, QStringLiteral("Load qss:"));
    // The count is checked first because at() needs both entries to exist.
    QCOMPARE(sheets.size(), 2);
    QVERIFY(sheets.at(0).endsWith(QStringLiteral("Load qss: \":/rav.qss\"")));
    QVERIFY(sheets.at(1).endsWith(QStringLiteral("Load qss: \":/main.qss\"")));
    const QStringList finished = linesWith(lines, QStringLiteral("setMainQss finished."));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(crashed.size(), 1);
    // The crash path ends without installing a language, unlike the installer runs above.
    QVERIFY(linesWith(lines, QStringLiteral("Program Language:")).isEmpty());
}

QTEST_GUILESS_MAIN(TestAppCommandLine)

#include "tst_appcommandline.moc"
