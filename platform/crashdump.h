#pragma once

#include "platform/crashevent.h"

#include <cstddef>
#include <cstdint>

namespace reelkit::platform {

// What a crash dump records besides the process's mappings and stack.
struct CrashDumpFacts
{
    uint32_t exceptionCode = 0;
    uintptr_t exceptionAddress = 0;
    int signal = 0;
    int signalCode = 0;
    uintptr_t faultAddress = 0;
    const CrashRegisters* registers = nullptr; // the failed thread's; may be null
    int pid = 0;
    long tid = 0;
    int64_t timeMs = 0; // milliseconds since the epoch (UTC)
    const char* exe = nullptr; // the executable's path
};

// Writes a crash dump to the open file `fd` (the format is described in
// platform/README.md: a "REELKIT-DUMP 1" header, the text of
// /proc/self/maps, then the raw bytes of the failed thread's stack from its
// stack pointer, at most 256 KiB). `maps` is a reading of /proc/self/maps
// that locates the stack; the dump copies the file afresh. Allocation-free;
// returns false when a write failed.
bool writeCrashDump(int fd, const CrashDumpFacts& facts, const char* maps, size_t mapsLength);

// The bytes of the stack a dump carries: from `sp` to the end of its
// mapping, at most `limit`; 0 when `sp` lies in no readable mapping.
size_t stackBytesToDump(const char* maps, size_t mapsLength, uintptr_t sp, size_t limit);

constexpr size_t kDumpStackLimit = 256 * 1024;

} // namespace reelkit::platform
