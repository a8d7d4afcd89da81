#include "shell/crashreporter_p.h"

#include "foundation/folders.h"
#include "foundation/formatting.h"
#include "foundation/randomids.h"
#include "foundation/rlogger.h"
#include "net/rga4tracker.h"
#include "platform/crashdump.h"
#include "platform/crashsignals.h"
#include "platform/fixedtext.h"
#include "platform/framewalk.h"
#include "platform/processmaps.h"
#include "platform/writeall.h"
#include "shell/crashrecords.h"
#include "shell/crashreport_p.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace reelkit {

using platform::FixedText;

namespace {

constexpr int kWatchdogSeconds = 2;

struct CrashSetup
{
    bool ready = false;
    bool crashInstance = false;
    char dumpPath[4096] = {};
    char exe[4096] = {};
    char systemVersion[256] = {};
    char crashSwitch[8] = "--crash";
    char* restartArgv[3] = {};
    // Local time minus UTC when the filter was installed: the clock's time
    // zone lookup takes a lock, so the report's times keep this offset.
    long utcOffsetSeconds = 0;
    QString version;
    QString productVersion;
};

CrashSetup g_setup;
std::atomic<CrashFilter> g_filter { nullptr };
// The records of the one crash a process reports.
EXCEPTION_RECORD g_record;
CONTEXT g_context;
EXCEPTION_POINTERS g_pointers;
std::atomic<RGA4Tracker*> g_tracker { nullptr };

// Static, since the handler may run on a 64 KiB alternate stack.
char g_maps[1 << 20];
char g_report[32 * 1024];
char g_line[34 * 1024];
CrashFrame g_frames[kMaxCrashFrames];

void copyText(char* to, size_t capacity, const QByteArray& from)
{
    FixedText text(to, capacity);
    text.append(from.constData(), size_t(from.size()));
}

int64_t localNowMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (int64_t(now.tv_sec) + g_setup.utcOffsetSeconds) * 1000 + now.tv_nsec / 1000000;
}

int64_t utcNowMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A log line as logMethod writes it: the prefix, then the message given by
// `write`, then the end of line.
template <typename Message> void logLine(int fd, Message message)
{
    FixedText line(g_line, sizeof g_line);
    appendLogLinePrefix(line, localNowMs(), uint64_t(uintptr_t(::pthread_self())));
    message(line);
    line.append('\n');
    reelkit::platform::writeAll(fd, line.data(), line.size());
}

void appendHexText(FixedText& line, uint64_t value, bool upper)
{
    char buffer[24];
    FixedText text(buffer, sizeof buffer);
    text.appendHex(value, 1, upper);
    appendQuotedText(line, text.data(), text.size());
}

// The report into the log, which is then closed: flushed to the disk and
// its descriptor pointed at /dev/null, so whatever the damaged process still
// logs goes nowhere.
void writeReportToLog(const CrashReportFacts& facts, const FixedText& report)
{
    const int fd = RLogger::logFileObj.isOpen() ? RLogger::logFileObj.handle() : -1;
    if (fd < 0)
        return;
    logLine(fd, [](FixedText& line) {
        line.append("======================Start Exception============================");
    });
    logLine(fd, [&facts](FixedText& line) {
        line.append("Module: ");
        appendQuotedText(line, facts.module ? facts.module : "", facts.moduleLength);
        line.append(" ExceptionAddress: ");
        if (facts.hasPointers)
            appendHexText(line, facts.exceptionAddress, true);
        else
            appendQuotedText(line, "", 0);
        line.append(" ExceptionCode: ");
        if (facts.hasPointers)
            appendHexText(line, facts.code, true);
        else
            appendQuotedText(line, "", 0);
        line.append(" NumberParameters ");
        if (facts.hasPointers)
            appendHexText(line, facts.accessViolation ? 2 : 0, false);
        else
            appendQuotedText(line, "", 0);
    });
    const char* at = report.data();
    const char* const end = at + report.size();
    while (at < end) {
        const char* lineEnd = at;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        if (lineEnd > at) {
            logLine(fd, [at, lineEnd](FixedText& line) {
                appendQuotedText(line, at, size_t(lineEnd - at));
            });
        }
        at = lineEnd + 1;
    }
    logLine(fd, [](FixedText& line) {
        line.append("======================End Exception==============================");
    });
    ::fsync(fd);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, fd);
        ::close(null);
    }
}

void writeDump(const EXCEPTION_POINTERS* pointers, size_t mapsLength)
{
    if (!pointers || !pointers->ExceptionRecord || g_setup.dumpPath[0] == '\0')
        return;
    const int fd = ::open(g_setup.dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    platform::CrashDumpFacts dump;
    dump.exceptionCode = pointers->ExceptionRecord->ExceptionCode;
    dump.exceptionAddress = uintptr_t(pointers->ExceptionRecord->ExceptionAddress);
    platform::CrashRegisters registers;
    if (const CONTEXT* context = pointers->ContextRecord) {
        registers = registersOf(*context);
        dump.registers = &registers;
        dump.signal = context->Signal;
        dump.signalCode = context->SignalCode;
        dump.faultAddress = context->FaultAddress;
    }
    dump.pid = int(::getpid());
    dump.tid = platform::currentThreadId();
    dump.timeMs = utcNowMs();
    dump.exe = g_setup.exe;
    platform::writeCrashDump(fd, dump, g_maps, mapsLength);
    ::fsync(fd);
    ::close(fd);
}

bool containsQt(const char* text, size_t length)
{
    for (size_t i = 0; i + 1 < length; ++i) {
        if (text[i] == 'Q' && text[i + 1] == 't')
            return true;
    }
    return false;
}

// On the failed thread: the records, then the installed filter.
void onCrash(const platform::CrashEvent& event)
{
    recordsFromEvent(event, &g_record, &g_context);
    g_pointers.ExceptionRecord = &g_record;
    g_pointers.ContextRecord = &g_context;
    if (CrashFilter filter = g_filter.load())
        filter(&g_pointers);
}

} // namespace

void installCrashFilter(CrashFilter filter)
{
    g_filter.store(filter);
    platform::installCrashHandler(onCrash);
}

void removeCrashFilter()
{
    platform::removeCrashHandler();
    g_filter.store(nullptr);
}

void prepareCrashReporting(bool crashInstance)
{
    g_setup.crashInstance = crashInstance;
    // The name is drawn now: a crash cannot draw one without allocating.
    const QString dump
        = getAppDataFolder(QStringLiteral("logs/dump")) + Rand(false) + QStringLiteral(".dmp");
    copyText(g_setup.dumpPath, sizeof g_setup.dumpPath, QFile::encodeName(dump));
    QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (exe.isEmpty())
        exe = QCoreApplication::applicationFilePath();
    copyText(g_setup.exe, sizeof g_setup.exe, QFile::encodeName(exe));
    g_setup.version = getVer();
    g_setup.productVersion = QSysInfo::productVersion();
    copyText(g_setup.systemVersion, sizeof g_setup.systemVersion, g_setup.productVersion.toUtf8());
    g_setup.restartArgv[0] = g_setup.exe;
    g_setup.restartArgv[1] = g_setup.crashSwitch;
    g_setup.restartArgv[2] = nullptr;
    const time_t now = ::time(nullptr);
    tm local {};
    ::localtime_r(&now, &local);
    g_setup.utcOffsetSeconds = local.tm_gmtoff;
    g_setup.ready = true;
}

void setCrashTracker(RGA4Tracker* tracker)
{
    g_tracker.store(tracker);
}

long runCrashFilter(EXCEPTION_POINTERS* pointers, bool full)
{
    if (!g_setup.ready) {
        // Called without the filter installed (by a host, say): this
        // process is alive, so the set-up can be made now.
        prepareCrashReporting(QCoreApplication::instance()
            && QCoreApplication::arguments().contains(QLatin1String("--crash")));
    }
    const size_t mapsLength = platform::readProcessMaps(g_maps, sizeof g_maps);
    CrashReportFacts facts;
    facts.systemVersion = g_setup.systemVersion;
    facts.process = g_setup.exe;
    collectCrashFacts(
        pointers, g_maps, mapsLength, platform::readOwnWord, nullptr, g_frames, &facts);
    FixedText report(g_report, sizeof g_report);
    formatCrashReport(report, facts);

    writeDump(pointers, mapsLength);
    writeReportToLog(facts, report);
    if (!full)
        return EXCEPTION_EXECUTE_HANDLER;

    char baseBuffer[512];
    FixedText baseName(baseBuffer, sizeof baseBuffer);
    if (facts.moduleLength > 0)
        appendModuleBaseName(baseName, facts.module, facts.moduleLength);
    // A crash inside Qt restarts nothing; neither does a crash of the
    // instance that reports one, which would restart without end.
    if (!g_setup.crashInstance && !containsQt(baseName.data(), baseName.size()))
        platform::startProcessFromHandler(g_setup.exe, g_setup.restartArgv);

    // The events allocate and lock (a lock the damage may have left held),
    // so they come last and may take only so long.
    const int signal = pointers && pointers->ContextRecord && pointers->ContextRecord->Signal > 0
        ? pointers->ContextRecord->Signal
        : SIGABRT;
    platform::startCrashWatchdog(kWatchdogSeconds, signal);
    if (RGA4Tracker* tracker = g_tracker.load()) {
        tracker->sendEventTrackerEx(
            QStringLiteral("CrashOS"), g_setup.version, g_setup.productVersion);
        const QString address = facts.hasPointers
            ? QString::number(quint64(facts.exceptionAddress), 16).toUpper()
            : QString();
        tracker->sendEventTrackerEx(QStringLiteral("CrashDetails"), g_setup.version,
            QString::fromUtf8(baseName.data(), int(baseName.size())) + QLatin1Char(':') + address);
    }
    platform::stopCrashWatchdog();
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace reelkit
