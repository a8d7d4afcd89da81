/*
 * Turns a crash into records, facts and report text, writing only into storage the caller
 * supplies. recordsFromEvent gives a signal event the shape of Windows exception records;
 * collectCrashFacts reads such records together with the maps text and walks the stack;
 * formatCrashReport prints the facts. Module paths in the facts are borrowed from the maps text,
 * so that buffer must stay unchanged until the last use of the facts. The append functions build
 * the log lines and the module name around the report.
 */
#include "shell/crashreport_p.h"

#include "platform/framewalk.h"
#include "platform/processmaps.h"
#include "shell/crashrecords.h"

#include <csignal>

namespace reelkit {

using platform::FixedText;
using platform::MapEntry;

namespace {

// The path points into `maps` with its length beside it, so callers must not treat it as a
// terminated string. An address in no mapping, or in one that is not a file, gives a null path
// with length 0 and base 0. `base` may be null, which spares the moduleBase call.
void moduleOf(const char* maps, size_t length, uintptr_t address, const char** path,
    size_t* pathLength, uintptr_t* base)
{
    *path = nullptr;
    *pathLength = 0;
    if (base)
        *base = 0;
    MapEntry entry;
    if (!platform::findMapping(maps, length, address, &entry) || !entry.isFile())
        return;
    *path = entry.path;
    *pathLength = entry.pathLength;
    if (base)
        *base = platform::moduleBase(maps, length, entry.path, entry.pathLength);
}

// The days since 1970-01-01 as a civil date (proleptic Gregorian).
void civilFromDays(int64_t days, int64_t* year, unsigned* month, unsigned* day)
{
    // Moves day 0 to 0000-03-01, so that a leap day is the last day of its counted year. Day 0 of
    // 1970 becomes 719468: era 4, day 135080 of the era, year 369, day 306 of the year, mp 10,
    // which comes out as 1970-01-01.
    days += 719468;
    // Division truncates towards zero, so negative days are first lowered to round down. Shifted
    // day -1 gives era -1 and doe 146096, which keeps doe within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    // Takes the leap days out before dividing by 365, which keeps the year of the era within 0 to
    // 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so January and February are 10 and 11 and belong to the next
    // civil year.
    const unsigned mp = (5 * doy + 2) / 153;
    *day = doy - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = int64_t(yoe) + era * 400 + (*month <= 2 ? 1 : 0);
}

} // namespace

// `facts` should come in freshly constructed: without an exception record only hasPointers, frames
// and frameCount are set, and the access fields are written only for an access violation.
void collectCrashFacts(const EXCEPTION_POINTERS* pointers, const char* maps, size_t mapsLength,
    CrashWordReader read, void* readContext, CrashFrame* frames, CrashReportFacts* facts)
{
    facts->hasPointers = pointers && pointers->ExceptionRecord;
    facts->frames = frames;
    facts->frameCount = 0;
    if (!facts->hasPointers)
        return;
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    facts->code = record->ExceptionCode;
    facts->exceptionAddress = uintptr_t(record->ExceptionAddress);
    moduleOf(maps, mapsLength, facts->exceptionAddress, &facts->module, &facts->moduleLength,
        &facts->moduleBase);
    facts->accessViolation = record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION;
    // The parameters count only as far as NumberParameters says, so the access address stays 0
    // when fewer than two were given.
    if (facts->accessViolation && record->NumberParameters >= 2) {
        facts->write = record->ExceptionInformation[0] != 0;
        facts->accessAddress = record->ExceptionInformation[1];
    }
    uintptr_t addresses[kMaxCrashFrames];
    const CONTEXT* context = pointers->ContextRecord;
    // Without a context the walk gets zero for both registers and has only the exception address
    // to go on.
    const uintptr_t fp = context ? uintptr_t(context->Rbp) : 0;
    const uintptr_t sp = context ? uintptr_t(context->Rsp) : 0;
    const int count = platform::walkFrames(maps, mapsLength, facts->exceptionAddress, fp, sp,
        addresses, kMaxCrashFrames, read, readContext);
    for (int i = 0; i < count; ++i) {
        frames[i].address = addresses[i];
        moduleOf(
            maps, mapsLength, addresses[i], &frames[i].module, &frames[i].moduleLength, nullptr);
    }
    facts->frameCount = count;
}

void formatCrashReport(FixedText& out, const CrashReportFacts& facts)
{
    out.append("Windows Version:");
    out.append(facts.systemVersion);
    out.append('\n');
    out.append("Process:");
    out.append(facts.process);
    out.append('\n');
    if (facts.hasPointers) {
        if (facts.moduleLength > 0) {
            out.append("Module: ");
            out.append(facts.module, facts.moduleLength);
        }
        // The leading newline ends the module line. With no module it leaves an empty line
        // instead, which writeReportToLog skips.
        out.append("\nException Code:  ");
        out.appendHex(facts.code, 8);
        out.append('\n');
        if (facts.accessViolation) {
            out.append(facts.write ? "Write" : "Read");
            out.append(" Address:  ");
            out.appendHex(uint32_t(facts.accessAddress), 8);
            out.append('\n');
        }
    }
    out.append("\nCallStack:");
    for (int i = 0; i < facts.frameCount; ++i) {
        out.append('\n');
        // An address of 0x7F1234567890 is printed as 34567890.
        out.appendHex(uint32_t(facts.frames[i].address), 8);
        out.append("  ");
        if (facts.frames[i].moduleLength > 0)
            out.append(facts.frames[i].module, facts.frames[i].moduleLength);
    }
}

void appendModuleBaseName(FixedText& out, const char* path, size_t length)
{
    // Only dots after the last slash count: "/opt/app-1.2/libfoo.so.1" gives "libfoo". A path
    // ending in a slash, or a name starting with a dot, appends nothing.
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (path[i] == '/')
            start = i + 1;
    }
    size_t end = start;
    while (end < length && path[end] != '.')
        ++end;
    out.append(path + start, end - start);
}

void appendLogLinePrefix(FixedText& out, int64_t localMs, uint64_t threadId)
{
    const int64_t msPerDay = 86400000;
    int64_t days = localMs / msPerDay;
    int64_t rest = localMs % msPerDay;
    // The remainder is negative for times before 1970, so a day is borrowed. A localMs of -1
    // becomes day -1 with 86399999 ms, printed as 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += msPerDay;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, &year, &month, &day);
    // The clamp keeps the field at four digits and a negative year from wrapping in the unsigned
    // cast.
    out.appendPadded(uint64_t(year < 0 ? 0 : year > 9999 ? 9999 : year), 4);
    out.append('-');
    out.appendPadded(month, 2);
    out.append('-');
    out.appendPadded(day, 2);
    out.append(' ');
    out.appendPadded(uint64_t(rest / 3600000), 2);
    out.append(':');
    out.appendPadded(uint64_t(rest / 60000 % 60), 2);
    out.append(':');
    out.appendPadded(uint64_t(rest / 1000 % 60), 2);
    out.append('.');
    out.appendPadded(uint64_t(rest % 1000), 3);
    out.append(" Info: 0x");
    out.appendHex(threadId, 1, false);
    out.append(" --0 ");
}

void appendQuotedText(FixedText& out, const char* text, size_t length)
{
    out.append('"');
    for (size_t i = 0; i < length; ++i) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and fall below 0x20, and
        // so be escaped; unsigned, it passes through unchanged.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out.append("\\u00");
                out.appendHex(c, 2, false);
            } else {
                out.append(char(c));
            }
        }
    }
    out.append('"');
}

uint32_t exceptionCodeForSignal(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return EXCEPTION_IN_PAGE_ERROR;
    // Only the signal number is known here, so every SIGFPE gets this code, whatever arithmetic
    // fault raised it.
    case SIGFPE:
        return EXCEPTION_INT_DIVIDE_BY_ZERO;
    case SIGILL:
        return EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGABRT:
        return STATUS_FATAL_APP_EXIT;
    default:
        return 0;
    }
}

void recordsFromEvent(const platform::CrashEvent& event, EXCEPTION_RECORD* record, CONTEXT* context)
{
    // Both records are reset before they are filled, so nothing of their earlier contents remains.
    const platform::CrashRegisters& r = event.registers;
    *context = CONTEXT();
    context->Rax = r.rax;
    context->Rbx = r.rbx;
    context->Rcx = r.rcx;
    context->Rdx = r.rdx;
    context->Rsi = r.rsi;
    context->Rdi = r.rdi;
    context->Rbp = r.rbp;
    context->Rsp = r.rsp;
    context->R8 = r.r8;
    context->R9 = r.r9;
    context->R10 = r.r10;
    context->R11 = r.r11;
    context->R12 = r.r12;
    context->R13 = r.r13;
    context->R14 = r.r14;
    context->R15 = r.r15;
    context->Rip = r.rip;
    context->EFlags = r.eflags;
    context->Signal = event.signal;
    context->SignalCode = event.signalCode;
    context->FaultAddress = event.faultAddress;

    *record = EXCEPTION_RECORD();
    record->ExceptionAddress = reinterpret_cast<void*>(uintptr_t(r.rip));
    // Returns before the signal is mapped, since its code would replace this one. The signal
    // itself is already in the context, where writeDump and runCrashFilter read it.
    if (event.uncaughtException) {
        record->ExceptionCode = EXCEPTION_CPP_UNCAUGHT;
        record->ExceptionFlags = 1; // not continuable
        return;
    }
    record->ExceptionCode = exceptionCodeForSignal(event.signal);
    // These are the two values collectCrashFacts reads back. A SIGBUS gets none, so its report has
    // no address line, but its fault address is still in the context.
    if (event.signal == SIGSEGV) {
        record->NumberParameters = 2;
        record->ExceptionInformation[0] = event.write ? 1 : 0;
        record->ExceptionInformation[1] = event.faultAddress;
    }
}

// Reverses the register copies of recordsFromEvent, so a register added to one belongs in the
// other. The signal fields are not carried over; writeDump takes them from the context itself.
platform::CrashRegisters registersOf(const CONTEXT& c)
{
    platform::CrashRegisters r;
    r.rax = c.Rax;
    r.rbx = c.Rbx;
    r.rcx = c.Rcx;
    r.rdx = c.Rdx;
    r.rsi = c.Rsi;
    r.rdi = c.Rdi;
    r.rbp = c.Rbp;
    r.rsp = c.Rsp;
    r.r8 = c.R8;
    r.r9 = c.R9;
    r.r10 = c.R10;
    r.r11 = c.R11;
    r.r12 = c.R12;
    r.r13 = c.R13;
    r.r14 = c.R14;
    r.r15 = c.R15;
    r.rip = c.Rip;
    r.eflags = c.EFlags;
    return r;
}

} // namespace reelkit
