#pragma once

#include <cstdint>

namespace reelkit::platform {

// The registers of a thread that failed, by their x86-64 names; on another
// processor the program counter, stack pointer and frame pointer go to rip,
// rsp and rbp, and the rest stays 0.
struct CrashRegisters
{
    uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0;
    uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    uint64_t rip = 0, eflags = 0;
};

// What the system reported of a failure.
struct CrashEvent
{
    // The signal (0 for an uncaught exception), its si_code and si_addr.
    int signal = 0;
    int signalCode = 0;
    uintptr_t faultAddress = 0;
    // For a memory access fault: whether the access was a write.
    bool write = false;
    bool uncaughtException = false;
    CrashRegisters registers;
};

} // namespace reelkit::platform
