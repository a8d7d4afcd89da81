/*
 * Turns the facts of one crash into a dump on an open descriptor: text lines gathered in a
 * FixedText, then the current mappings, then raw stack memory. writeCrashDump sets the order, and
 * a part that fails does not stop the later ones; `ok` remembers the failure. The `maps` text
 * passed in serves to size the stack, while copyMaps reads the kernel's list again. The buffers
 * are static, which spares the crashed thread's stack but means that two calls must not run at
 * once.
 */
#include "platform/crashdump.h"

#include "platform/fixedtext.h"
#include "platform/processmaps.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace reelkit::platform {

namespace {

// Written by the system call itself: the C library's (or a sanitizer's)
// wrapper would look at the stack bytes it is given.
bool writeAll(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const long n = ::syscall(SYS_write, fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too, since retrying it could loop without end.
        if (n <= 0)
            return false;
        // A short write carries on where it stopped: 10 bytes with 4 taken leaves 6 for the next
        // round.
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool writeText(int fd, const FixedText& text)
{
    return writeAll(fd, text.data(), text.size());
}

void line(FixedText& text, const char* key, uint64_t hexValue)
{
    text.append(key);
    text.append(" 0x");
    text.appendHex(hexValue, 1, false);
    text.append('\n');
}

void lineDecimal(FixedText& text, const char* key, int64_t value)
{
    text.append(key);
    text.append(' ');
    text.appendDecimal(value);
    text.append('\n');
}

// The maps are copied from the kernel as they are now, however long.
bool copyMaps(int fd)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    // Missing maps leave the section empty but do not fail the dump; the result tells of failed
    // writes alone.
    if (maps < 0)
        return true;
    static char chunk[4096];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(maps, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (!writeAll(fd, chunk, size_t(n))) {
            ok = false;
            break;
        }
    }
    ::close(maps);
    return ok;
}

} // namespace

size_t stackBytesToDump(const char* maps, size_t mapsLength, uintptr_t sp, size_t limit)
{
    MapEntry entry;
    if (!findMapping(maps, mapsLength, sp, &entry) || !entry.readable)
        return 0;
    // The stack grows down, so the frames in use lie from sp up to the mapping's end. With sp
    // 0x7000 and end 0x9000 that is 0x2000 bytes, which a limit of 0x1000 cuts to 0x1000.
    const size_t available = size_t(entry.end - sp);
    return available < limit ? available : limit;
}

bool writeCrashDump(int fd, const CrashDumpFacts& facts, const char* maps, size_t mapsLength)
{
    static char headerBuffer[4096];
    FixedText header(headerBuffer, sizeof headerBuffer);
    const CrashRegisters* c = facts.registers;
    header.append("REELKIT-DUMP 1\n");
    lineDecimal(header, "signal", facts.signal);
    lineDecimal(header, "si_code", facts.signalCode);
    line(header, "fault_address", facts.faultAddress);
    line(header, "exception_code", facts.exceptionCode);
    line(header, "exception_address", facts.exceptionAddress);
    lineDecimal(header, "pid", facts.pid);
    lineDecimal(header, "tid", facts.tid);
    lineDecimal(header, "time_ms", facts.timeMs);
    header.append("exe ");
    header.append(facts.exe ? facts.exe : "");
    header.append('\n');
    if (c) {
        const struct
        {
            const char* name;
            uint64_t value;
        } registers[] = {
            { "rax", c->rax },
            { "rbx", c->rbx },
            { "rcx", c->rcx },
            { "rdx", c->rdx },
            { "rsi", c->rsi },
            { "rdi", c->rdi },
            { "rbp", c->rbp },
            { "rsp", c->rsp },
            { "r8", c->r8 },
            { "r9", c->r9 },
            { "r10", c->r10 },
            { "r11", c->r11 },
            { "r12", c->r12 },
            { "r13", c->r13 },
            { "r14", c->r14 },
            { "r15", c->r15 },
            { "rip", c->rip },
            { "eflags", c->eflags },
        };
        for (const auto& reg : registers) {
            header.append("reg ");
            line(header, reg.name, reg.value);
        }
    }
    header.append("MAPS\n");
    bool ok = writeText(fd, header);
    // The call stands before `&& ok` so that it runs even after the header failed; the other order
    // would skip it.
    ok = copyMaps(fd) && ok;

    // Without registers sp is 0, an address that normally has no mapping, so the size comes out as
    // 0 and no raw bytes follow.
    const uintptr_t sp = c ? uintptr_t(c->rsp) : 0;
    const size_t stackBytes = stackBytesToDump(maps, mapsLength, sp, kDumpStackLimit);
    header.clear();
    header.append("STACK 0x");
    header.appendHex(sp, 1, false);
    header.append(' ');
    // The size goes ahead of the bytes because raw stack memory can hold anything, even the text
    // of the end mark.
    header.appendDecimal(int64_t(stackBytes));
    header.append('\n');
    ok = writeText(fd, header) && ok;
    if (stackBytes > 0)
        ok = writeAll(fd, reinterpret_cast<const void*>(sp), stackBytes) && ok;
    ok = writeAll(fd, "\nEND\n", 5) && ok;
    return ok;
}

} // namespace reelkit::platform
