#pragma once

#include "platform/crashevent.h"
#include "platform/fixedtext.h"
#include "shell/crashrecords.h"

#include <cstddef>
#include <cstdint>

namespace reelkit {

// The pieces of a crash report: texts the handler reads out of the process
// without allocating. Module paths point into a reading of /proc/self/maps.
struct CrashFrame
{
    uintptr_t address = 0;
    const char* module = nullptr;
    size_t moduleLength = 0;
};

constexpr int kMaxCrashFrames = 64;

struct CrashReportFacts
{
    const char* systemVersion = ""; // after "Windows Version:"
    const char* process = ""; // the executable's path
    bool hasPointers = false;
    // The module holding the exception address; empty when none does.
    const char* module = nullptr;
    size_t moduleLength = 0;
    uintptr_t moduleBase = 0;
    uint32_t code = 0;
    uintptr_t exceptionAddress = 0;
    bool accessViolation = false;
    bool write = false;
    uintptr_t accessAddress = 0;
    const CrashFrame* frames = nullptr;
    int frameCount = 0;
};

// Fills `facts` (and `frames`, room for kMaxCrashFrames) for the records,
// from the text of /proc/self/maps. The stack is walked with `read`
// (platform::readOwnWord for this process). Allocation-free.
using CrashWordReader = bool (*)(uintptr_t address, uintptr_t* value, void* context);
void collectCrashFacts(const EXCEPTION_POINTERS* pointers, const char* maps, size_t mapsLength,
    CrashWordReader read, void* readContext, CrashFrame* frames, CrashReportFacts* facts);

// The report text, lines separated by "\n":
//   "Windows Version:" version "\n" "Process:" path "\n"
//   with records: "Module: " path (when there is one),
//                 "\nException Code:  %08X\n",
//                 for an access violation "Write|Read Address:  %08X\n"
//   "\nCallStack:" and per frame "\n%08X  " and the frame's module.
// Addresses and codes: the low 32 bits, upper-case, at least eight digits.
void formatCrashReport(platform::FixedText& out, const CrashReportFacts& facts);

// The part of a module's path a crash is filed under: the file name up to
// its first ".", as QFileInfo::baseName gives it ("libQt5Core" for
// ".../libQt5Core.so.5.15.8").
void appendModuleBaseName(platform::FixedText& out, const char* path, size_t length);

// One log line as logMethod writes an info message with no source position:
// "yyyy-MM-dd HH:mm:ss.zzz Info: 0x<thread> --0 " then the message. The
// local time is given as milliseconds since the epoch, shifted to local.
void appendLogLinePrefix(platform::FixedText& out, int64_t localMs, uint64_t threadId);
// A text as a debug stream writes a QString: in double quotes, with
// backslashes, quotes and control characters escaped.
void appendQuotedText(platform::FixedText& out, const char* text, size_t length);

// The code of the records for a signal (SIGSEGV C0000005, SIGBUS C0000006,
// SIGFPE C0000094, SIGILL C000001D, SIGABRT 40000015); 0 for others.
uint32_t exceptionCodeForSignal(int signal);

// The records of what the system reported: the code from the signal
// (E06D7363 for an uncaught exception), the address of the failed
// instruction, and for SIGSEGV the two parameters (write flag, address).
void recordsFromEvent(
    const platform::CrashEvent& event, EXCEPTION_RECORD* record, CONTEXT* context);
// The registers of a context record, for a dump.
platform::CrashRegisters registersOf(const CONTEXT& context);

} // namespace reelkit
