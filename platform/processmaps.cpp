/*
 * Parses the text of /proc/self/maps in place, building no strings on the way. forEachLine cuts
 * the text into lines, parseLine turns a line into a MapEntry, and the visitor handed in by
 * findMapping or moduleBase decides whether to go on. readProcessMaps fills a buffer that those
 * two can take as input. An entry's path points into that buffer, so the text must stay unchanged
 * for as long as the entry is used.
 */
#include "platform/processmaps.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace reelkit::platform {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads hexadecimal digits at `*at` (before `end`); false when there are none.
bool parseHex(const char*& at, const char* end, uintptr_t* value)
{
    uintptr_t result = 0;
    int digits = 0;
    while (at < end) {
        const int v = hexValue(*at);
        if (v < 0)
            break;
        result = (result << 4) | uintptr_t(v);
        ++at;
        ++digits;
    }
    *value = result;
    // More digits than the type holds (16 for 64 bits) would have shifted the first ones out of
    // the result, so such a run is refused. `at` and `*value` have changed even on failure.
    return digits > 0 && digits <= int(sizeof(uintptr_t) * 2);
}

void skipBlanks(const char*& at, const char* end)
{
    while (at < end && (*at == ' ' || *at == '\t'))
        ++at;
}

void skipField(const char*& at, const char* end)
{
    while (at < end && *at != ' ' && *at != '\t')
        ++at;
}

// Writes `*entry` only on success. "7f10-7f30 r-xp 200 08:01 42 /lib/a.so" gives start 0x7f10, end
// 0x7f30, readable and executable, offset 0x200 and the path "/lib/a.so".
bool parseLine(const char* line, const char* end, MapEntry* entry)
{
    const char* at = line;
    MapEntry e;
    if (!parseHex(at, end, &e.start) || at >= end || *at != '-')
        return false;
    ++at;
    if (!parseHex(at, end, &e.end) || e.end <= e.start)
        return false;
    skipBlanks(at, end);
    // The permissions are read by index below, so all four characters must lie within the line.
    if (end - at < 4)
        return false;
    e.readable = at[0] == 'r';
    e.writable = at[1] == 'w';
    e.executable = at[2] == 'x';
    skipField(at, end);
    skipBlanks(at, end);
    if (!parseHex(at, end, &e.offset))
        return false;
    skipBlanks(at, end);
    skipField(at, end); // device
    skipBlanks(at, end);
    skipField(at, end); // inode
    skipBlanks(at, end);
    // The path runs to the end of the line and may hold blanks.
    const char* pathEnd = end;
    // Stopping at `at` gives an anonymous mapping, which has nothing after the inode, a length of
    // 0.
    while (pathEnd > at && (pathEnd[-1] == ' ' || pathEnd[-1] == '\r'))
        --pathEnd;
    e.path = at;
    e.pathLength = size_t(pathEnd - at);
    *entry = e;
    return true;
}

// Calls visit for each line that parses, until visit returns false.
template <typename Visit> void forEachLine(const char* maps, size_t length, Visit visit)
{
    const char* at = maps;
    const char* const end = maps + length;
    while (at < end) {
        const char* lineEnd = at;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\0')
            ++lineEnd;
        MapEntry entry;
        if (parseLine(at, lineEnd, &entry) && !visit(entry))
            return;
        // A zero byte ends the text even when `length` reaches further.
        if (lineEnd < end && *lineEnd == '\0')
            return;
        at = lineEnd + 1;
    }
}

bool samePath(const MapEntry& entry, const char* path, size_t pathLength)
{
    if (entry.pathLength != pathLength)
        return false;
    for (size_t i = 0; i < pathLength; ++i) {
        if (entry.path[i] != path[i])
            return false;
    }
    return true;
}

} // namespace

bool findMapping(const char* maps, size_t length, uintptr_t address, MapEntry* entry)
{
    bool found = false;
    forEachLine(maps, length, [&](const MapEntry& e) {
        if (!e.contains(address))
            return true;
        *entry = e;
        found = true;
        return false;
    });
    return found;
}

uintptr_t moduleBase(const char* maps, size_t length, const char* path, size_t pathLength)
{
    uintptr_t base = 0;
    bool found = false;
    if (!path || pathLength == 0)
        return 0;
    forEachLine(maps, length, [&](const MapEntry& e) {
        // Takes the minimum instead of the first match, so the order of the lines does not matter;
        // `found` tells an unset base from a real one.
        if (samePath(e, path, pathLength) && (!found || e.start < base)) {
            base = e.start;
            found = true;
        }
        return true;
    });
    return base;
}

size_t readProcessMaps(char* buffer, size_t capacity)
{
    if (capacity == 0)
        return 0;
    size_t size = 0;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // One read may return less than the whole text, so reading goes on until the end or until
        // only the terminator's byte is left.
        while (size + 1 < capacity) {
            const ssize_t n = ::read(fd, buffer + size, capacity - 1 - size);
            // A signal interrupted the read before it returned data: try again. Other errors keep
            // what was read so far.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            size += size_t(n);
        }
        ::close(fd);
    }
    // Also reached when the open failed, which leaves an empty text.
    buffer[size] = '\0';
    return size;
}

} // namespace reelkit::platform
