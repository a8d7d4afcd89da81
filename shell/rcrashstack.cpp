/*
 * Turns the records of one exception into a text report, a dump file or a call stack. The report
 * and the call stack both go through collectCrashFacts, which fills a frame array on the caller's
 * stack, while the dump is assembled here field by field. Each operation reads the process's
 * memory map anew, so it sees the modules loaded at that moment. The object holds only a pointer
 * to the records, which must therefore outlive it.
 */
#include "shell/rcrashstack.h"

#include "platform/crashdump.h"
#include "platform/crashsignals.h"
#include "platform/fixedtext.h"
#include "platform/framewalk.h"
#include "platform/processmaps.h"
#include "shell/crashreport_p.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Returns an empty array when the map cannot be opened; callers then go on with a map of size 0.
QByteArray readMaps()
{
    QFile file(QStringLiteral("/proc/self/maps"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString executablePath()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return exe;
}

QString text(const char* data, size_t length)
{
    return QString::fromUtf8(data, int(length));
}

} // namespace

// Without an exception record the texts stay null. The code and the address are upper-cased, so
// 0xc0000005 is kept as "C0000005", without a prefix or padding.
RCrashStack::RCrashStack(EXCEPTION_POINTERS* pointers)
    : m_pointers(pointers)
{
    if (!pointers || !pointers->ExceptionRecord)
        return;
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    m_code = QString::number(record->ExceptionCode, 16).toUpper();
    m_address = QString::number(quint64(quintptr(record->ExceptionAddress)), 16).toUpper();
    m_flags = QString::number(record->ExceptionFlags, 16);
    m_parameterCount = QString::number(record->NumberParameters, 16);
}

RCrashStack::~RCrashStack() = default;

QString RCrashStack::GetExceptionInfo()
{
    const QByteArray maps = readMaps();
    // The facts keep raw pointers into these arrays, so both must stay alive as named locals until
    // the report has been formatted.
    const QByteArray version = GetVersionStr().toUtf8();
    const QByteArray process = executablePath().toUtf8();
    reelkit::CrashFrame frames[reelkit::kMaxCrashFrames];
    reelkit::CrashReportFacts facts;
    facts.systemVersion = version.constData();
    facts.process = process.constData();
    reelkit::collectCrashFacts(m_pointers, maps.constData(), size_t(maps.size()),
        reelkit::platform::readOwnWord, nullptr, frames, &facts);
    // The report is written into this block of 65536 bytes. Only the first report.size() bytes are
    // converted below, so the zero fill behind them stays out of the string.
    QByteArray buffer(64 * 1024, '\0');
    reelkit::platform::FixedText report(buffer.data(), size_t(buffer.size()));
    reelkit::formatCrashReport(report, facts);
    // The module name comes as a pointer with a length. A length of 0 clears the name left by an
    // earlier call.
    m_module = facts.moduleLength > 0 ? text(facts.module, facts.moduleLength) : QString();
    return QString::fromUtf8(report.data(), int(report.size()));
}

void RCrashStack::DumpMiniDump(QString path)
{
    if (!m_pointers || !m_pointers->ExceptionRecord)
        return;
    // An existing file is emptied, only the owner may read the new one, and the descriptor is not
    // inherited by a program started through exec.
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray maps = readMaps();
    const QByteArray exe = QFile::encodeName(executablePath());
    reelkit::platform::CrashDumpFacts dump;
    dump.exceptionCode = m_pointers->ExceptionRecord->ExceptionCode;
    dump.exceptionAddress = uintptr_t(m_pointers->ExceptionRecord->ExceptionAddress);
    // Declared outside the branch because the dump points to it until writeCrashDump has run.
    // Without a context the register, signal and fault fields keep their defaults.
    reelkit::platform::CrashRegisters registers;
    if (const CONTEXT* context = m_pointers->ContextRecord) {
        registers = reelkit::registersOf(*context);
        dump.registers = &registers;
        dump.signal = context->Signal;
        dump.signalCode = context->SignalCode;
        dump.faultAddress = context->FaultAddress;
    }
    dump.pid = int(::getpid());
    dump.tid = reelkit::platform::currentThreadId();
    dump.timeMs = QDateTime::currentMSecsSinceEpoch();
    dump.exe = exe.constData();
    reelkit::platform::writeCrashDump(fd, dump, maps.constData(), size_t(maps.size()));
    ::close(fd);
}

QString RCrashStack::GetCallStack()
{
    if (!m_pointers || !m_pointers->ExceptionRecord)
        return QString();
    const QByteArray maps = readMaps();
    reelkit::CrashFrame frames[reelkit::kMaxCrashFrames];
    reelkit::CrashReportFacts facts;
    reelkit::collectCrashFacts(m_pointers, maps.constData(), size_t(maps.size()),
        reelkit::platform::readOwnWord, nullptr, frames, &facts);
    QString out;
    for (int i = 0; i < facts.frameCount; ++i) {
        // Upper-casing happens before the module is appended, so the path keeps its case: address
        // 0xab12 gives "0000AB12" followed by the unchanged path.
        out += QStringLiteral("\n%1  ")
                   .arg(quint32(frames[i].address), 8, 16, QLatin1Char('0'))
                   .toUpper();
        out += text(frames[i].module, frames[i].moduleLength);
    }
    return out;
}

// Finds the file mapped at an address. For an unmapped address or a mapping without a file it
// returns a null string and leaves moduleBase untouched, so callers must test the result first.
QString RCrashStack::GetModuleByRetAddr(PBYTE address, PBYTE& moduleBase)
{
    const QByteArray maps = readMaps();
    reelkit::platform::MapEntry entry;
    if (!reelkit::platform::findMapping(
            maps.constData(), size_t(maps.size()), uintptr_t(address), &entry)
        || !entry.isFile())
        return QString();
    // The base is looked up by path over the whole map, because one file is usually mapped in
    // several pieces and the entry found may not be the first.
    moduleBase = reinterpret_cast<PBYTE>(reelkit::platform::moduleBase(
        maps.constData(), size_t(maps.size()), entry.path, entry.pathLength));
    return text(entry.path, entry.pathLength);
}

QString RCrashStack::GetVersionStr()
{
    return QSysInfo::productVersion();
}
