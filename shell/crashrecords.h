#pragma once

#include <cstdint>

// The records a crash is described with. The names and fields are those of
// the library's crash interface (RCrashStack, CrashReportFilter); on this
// system the crash layer fills them from the signal that ended the thread
// and from its registers.

using LONG = long;
using PBYTE = unsigned char*;

// What a crash filter returns: the process ends after it.
constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;

// Exception codes, with the signal each stands for here.
constexpr uint32_t EXCEPTION_ACCESS_VIOLATION = 0xC0000005; // SIGSEGV
constexpr uint32_t EXCEPTION_IN_PAGE_ERROR = 0xC0000006; // SIGBUS
constexpr uint32_t EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094; // SIGFPE
constexpr uint32_t EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D; // SIGILL
constexpr uint32_t STATUS_FATAL_APP_EXIT = 0x40000015; // SIGABRT (abort())
constexpr uint32_t EXCEPTION_CPP_UNCAUGHT = 0xE06D7363; // an uncaught C++ exception

constexpr int EXCEPTION_MAXIMUM_PARAMETERS = 15;

struct EXCEPTION_RECORD
{
    uint32_t ExceptionCode = 0;
    uint32_t ExceptionFlags = 0;
    EXCEPTION_RECORD* ExceptionRecord = nullptr;
    // The instruction that failed.
    void* ExceptionAddress = nullptr;
    uint32_t NumberParameters = 0;
    // For an access violation: [0] 1 for a write, 0 for a read; [1] the
    // address that was accessed.
    uintptr_t ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS] = {};
};

// The registers of the failed thread, by their x86-64 names (on another
// processor the program counter, stack pointer and frame pointer go to Rip,
// Rsp and Rbp, the rest stays 0), and how this system reported the failure.
struct CONTEXT
{
    uint64_t Rax = 0, Rbx = 0, Rcx = 0, Rdx = 0, Rsi = 0, Rdi = 0, Rbp = 0, Rsp = 0;
    uint64_t R8 = 0, R9 = 0, R10 = 0, R11 = 0, R12 = 0, R13 = 0, R14 = 0, R15 = 0;
    uint64_t Rip = 0, EFlags = 0;
    // The signal, its si_code and the address it names (si_addr); 0 for an
    // uncaught exception.
    int Signal = 0;
    int SignalCode = 0;
    uintptr_t FaultAddress = 0;
};

struct EXCEPTION_POINTERS
{
    EXCEPTION_RECORD* ExceptionRecord = nullptr;
    CONTEXT* ContextRecord = nullptr;
};
