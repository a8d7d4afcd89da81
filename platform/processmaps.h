#pragma once

#include <cstddef>
#include <cstdint>

namespace reelkit::platform {

// One line of /proc/self/maps: "start-end perms offset dev inode path".
struct MapEntry
{
    uintptr_t start = 0; // first address
    uintptr_t end = 0; // one past the last address
    uintptr_t offset = 0; // file offset of `start`
    bool readable = false;
    bool writable = false;
    bool executable = false;
    // Points into the parsed text, not terminated; empty for an anonymous
    // mapping. Pseudo-paths such as "[stack]" begin with '['.
    const char* path = nullptr;
    size_t pathLength = 0;

    bool contains(uintptr_t address) const { return address >= start && address < end; }
    // A mapping of a file (a module), as opposed to anonymous memory, the
    // heap, the stacks and the kernel's pages.
    bool isFile() const { return pathLength > 0 && path[0] == '/'; }
};

// None of these allocate, lock or call the C library: the crash handler runs
// them on a damaged process.

// The mapping that holds `address`, parsed out of `maps` (the text of
// /proc/self/maps, `length` bytes); false when no line holds it. Lines that
// do not parse are skipped.
bool findMapping(const char* maps, size_t length, uintptr_t address, MapEntry* entry);

// The lowest start among the mappings of the file at `path`: where the
// module was loaded. 0 when no line names it.
uintptr_t moduleBase(const char* maps, size_t length, const char* path, size_t pathLength);

// Reads /proc/self/maps into the buffer (open and read only) and returns the
// number of bytes read, at most capacity - 1; the text is zero-terminated.
// A process with more mappings than fit loses the last lines.
size_t readProcessMaps(char* buffer, size_t capacity);

} // namespace reelkit::platform
