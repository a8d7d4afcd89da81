// The logger in this process: the installed handler writing into a real
// file, the path rules and the closed-log cases.

#include "foundation/folders.h"
#include "foundation/rlogger.h"

#include "testfiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <memory>

#include <ctime>

namespace {

// The groups are: 1 the time with milliseconds, 2 the level word with its colon, 3 the thread id
// in hex, 4 the source position followed by the message.
const QRegularExpression kLine(QStringLiteral(
    "^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}) (\\w+:) 0x([0-9a-f]+) (.*)$"));

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Opens a log at `path` with the library's handler installed for its life.
class HandlerScope
{
public:
    // The path is set before startLog because a preset path is used as it is. The handler goes in
    // last, when the file is already open to take messages.
    explicit HandlerScope(const QString& path)
    {
        RLogger::logFile = path;
        startLog(QString());
        m_previous = qInstallMessageHandler(logMethod);
    }
    // Undone in reverse order: the old handler is back before the file closes, so no message is
    // sent to a closed log. Tests end this scope before they read the file.
    ~HandlerScope()
    {
        qInstallMessageHandler(m_previous);
        closeLog();
    }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void levels_data();
    void levels();
    void libraryAndContextFields();
    void fieldsSubstitutedOnce();
    void widgetMessagesDropped();
    void rawLineAndClosedLog();
    void resetLogLeavesBanner();
    void pathChosenOnce();
    void emptySubFolder();
    void presetPathMakesNoFolder();
    void uncreatableFolderDoesNotHang();
};

void TestLogger::initTestCase()
{
    // Nine hours east of UTC, so a line stamped in UTC would stand out.
    qputenv("TZ", "XYZ-9");
    // Makes the C library read the changed TZ again.
    tzset();
}

void TestLogger::levels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("word");
    QTest::newRow("debug") << int(QtDebugMsg) << QStringLiteral("Debug:");
    QTest::newRow("info") << int(QtInfoMsg) << QStringLiteral("Info:");
    QTest::newRow("warning") << int(QtWarningMsg) << QStringLiteral("Warning:");
    QTest::newRow("critical") << int(QtCriticalMsg) << QStringLiteral("Critical:");
    QTest::newRow("fatal") << int(QtFatalMsg) << QStringLiteral("Fatal:");
    // A value outside the enum is written as Debug, so the line is not lost.
    QTest::newRow("unknown") << 77 << QStringLiteral("Debug:");
}

void TestLogger::levels()
{
    QFETCH(int, type);
    QFETCH(QString, word);
    const QString path = QDir::currentPath() + QStringLiteral("/levels.log");
    // The rows share one file and opening a log appends, so without this the second row would find
    // two lines.
    QFile::remove(path);
    RLogger::logFile = path;
    startLog(QString());
    // Called directly: a fatal message through qFatal would end the test.
    logMethod(QtMsgType(type), QMessageLogContext(), QStringLiteral("level line"));
    closeLog();
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 1);
    const QRegularExpressionMatch m = kLine.match(lines.first());
    QVERIFY2(m.hasMatch(), qPrintable(lines.first()));
    QCOMPARE(m.captured(2), word);
    QCOMPARE(m.captured(4), QStringLiteral("--0 level line"));
}

// Writes one message without a source position and one with it, then checks each field of the
// resulting lines.
void TestLogger::libraryAndContextFields()
{
    const QString path = QDir::currentPath() + QStringLiteral("/fields.log");
    {
        HandlerScope scope(path);
        QMessageLogger().info("no position");
        QMessageLogger("source.cpp", 42, "void f()").warning("with position");
    }
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 2);
    const QRegularExpressionMatch first = kLine.match(lines.at(0));
    QVERIFY(first.hasMatch());
    // The handler runs on the thread that logs, so the id must be this thread's, written in hex
    // without leading zeros.
    QCOMPARE(first.captured(3), QString::number(quint64(quintptr(QThread::currentThreadId())), 16));
    const QDateTime stamped
        = QDateTime::fromString(first.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QVERIFY(stamped.isValid());
    // Local time: within a minute of the local clock (far from UTC here).
    QVERIFY2(
        qAbs(stamped.secsTo(QDateTime::currentDateTime())) < 60, qPrintable(first.captured(1)));
    QCOMPARE(first.captured(4), QStringLiteral("--0 no position"));
    QCOMPARE(kLine.match(lines.at(1)).captured(4),
        QStringLiteral("source.cpp-void f()-42 with position"));
}

// Placeholders in the file name, function name and message have to survive as plain text. If the
// fields were filled in one after another, the "%1" from the function name could be replaced by a
// later value.
void TestLogger::fieldsSubstitutedOnce()
{
    const QString path = QDir::currentPath() + QStringLiteral("/percent.log");
    {
        HandlerScope scope(path);
        QMessageLogger("%7.cpp", 1, "%1").info().noquote()
            << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %%");
    }
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(kLine.match(lines.first()).captured(4),
        QStringLiteral("%7.cpp-%1-1 %1 %2 %3 %4 %5 %6 %7 %8 %9 %%"));
}

// Messages starting with "qwidget::" in any letter case are dropped. "Widget::kept" lacks the
// leading q and is written, which shows that the match is on the start of the text and not on a
// part of it.
void TestLogger::widgetMessagesDropped()
{
    const QString path = QDir::currentPath() + QStringLiteral("/widget.log");
    {
        HandlerScope scope(path);
        // Without a source position, as the library's own messages are.
        QMessageLogger().warning("qwidget::setGeometry: Unable to set geometry");
        QMessageLogger().warning("QWIDGET::repaint: Recursive repaint detected");
        QMessageLogger().warning("Widget::kept");
    }
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().endsWith(QStringLiteral(" --0 Widget::kept")));
}

void TestLogger::rawLineAndClosedLog()
{
    const QString path = QDir::currentPath() + QStringLiteral("/raw.log");
    RLogger::logFile = path;
    startLog(QString());
    // setLogInfo writes the text as it is, without time, level or thread id, so the file can be
    // compared with the plain string.
    RLogger::setLogInfo(QStringLiteral("raw text"));
    closeLog();
    closeLog(); // twice is harmless
    // While closed, nothing reaches the file.
    RLogger::setLogInfo(QStringLiteral("after close"));
    // The handler is called directly to show that it too drops messages while the log is closed,
    // and does not reopen the file.
    logMethod(QtInfoMsg, QMessageLogContext(), QStringLiteral("after close"));
    QCOMPARE(readLines(path), QStringList(QStringLiteral("raw text")));
    // Reopening appends.
    startLog(QString());
    RLogger::setLogInfo(QStringLiteral("again"));
    closeLog();
    QCOMPARE(readLines(path), QStringList({ QStringLiteral("raw text"), QStringLiteral("again") }));
}

// The old content must be gone completely, with the banner as the only line left.
void TestLogger::resetLogLeavesBanner()
{
    const QString path = QDir::currentPath() + QStringLiteral("/reset.log");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old line 1\nold line 2\n");
    file.close();
    resetLog(path);
    // Opened without text mode, so the "\r\n" at the end is compared byte for byte.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
        QByteArray("============================Clean============================\r\n"));
}

// With an empty logFile the first call picks the path, creates its folder and stores both path and
// sub-folder. The later call with "B" gets the stored path back, and subFolder stays "A".
void TestLogger::pathChosenOnce()
{
    QCoreApplication::setApplicationName(QStringLiteral("LoggerApp"));
    RLogger::logFile.clear();
    const QString first = getLogFile(QStringLiteral("A"));
    QCOMPARE(first,
        getAppDataFolder(QStringLiteral("logs")) + QStringLiteral("A/") + today()
            + QStringLiteral(".log"));
    QVERIFY(QFileInfo(first).dir().exists());
    QCOMPARE(getLogFile(QStringLiteral("B")), first);
    QCOMPARE(RLogger::subFolder, QStringLiteral("A"));
}

// Without a sub-folder the file lies directly in the logs folder, with no empty level in between.
void TestLogger::emptySubFolder()
{
    QCoreApplication::setApplicationName(QStringLiteral("LoggerEmpty"));
    RLogger::logFile.clear();
    const QFileInfo file(getLogFile(QString()));
    QCOMPARE(file.fileName(), today() + QStringLiteral(".log"));
    QCOMPARE(file.absolutePath(), QDir(getAppDataFolder(QStringLiteral("logs"))).absolutePath());
}

void TestLogger::presetPathMakesNoFolder()
{
    // A name no other test uses, so any data folder found under it could only come from the call
    // below.
    QCoreApplication::setApplicationName(QStringLiteral("LoggerPreset"));
    const QString preset = QDir::currentPath() + QStringLiteral("/preset.log");
    RLogger::logFile = preset;
    QCOMPARE(getLogFile(QStringLiteral("Z")), preset);
    QVERIFY(!QFileInfo::exists(
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/LoggerPreset")));
}

void TestLogger::uncreatableFolderDoesNotHang()
{
    // A file stands where the logs folder belongs, so making it fails and is
    // logged, while the handler is installed and the path not yet chosen.
    QCoreApplication::setApplicationName(QStringLiteral("LoggerBlocked"));
    // getAppDataFolder creates the parent folder and ends in a separator, so the blocking file can
    // be made right away by appending its name.
    QFile blocker(getAppDataFolder() + QStringLiteral("logs"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RLogger::logFile.clear();
    const QtMessageHandler previous = qInstallMessageHandler(logMethod);
    // startLog runs on its own thread so that a deadlock can be noticed. The failure message goes
    // through the installed handler while startLog is still working, and taking the same lock
    // again there would block for good.
    std::unique_ptr<QThread> opener(
        QThread::create([] { RLogger::startLog(QStringLiteral("sub")); }));
    opener->start();
    // The time limit turns a hang into an ordinary test failure.
    const bool finished = opener->wait(30000);
    // Restored before the checks, so their messages do not go through the logger under test.
    qInstallMessageHandler(previous);
    if (!finished) {
        // Destroying a QThread that is still running ends the process, so the thread object is
        // leaked on purpose.
        opener.release(); // still blocked: leave it rather than abort the run
        QFAIL("startLog blocked on its own lock");
    }
    QVERIFY(!RLogger::logFileObj.isOpen());
    // The path is kept even though its folder could not be made, while the file itself stays
    // closed.
    QVERIFY(RLogger::logFile.contains(QStringLiteral("/logs")));
    closeLog();
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
