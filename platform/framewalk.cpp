/*
 * Collects return addresses by following saved frame pointers, checking them against the memory
 * mappings on the way. walkFrames finds the stack's mapping, then fetches two words per frame
 * through the caller's read function; readOwnWord is such a function for the process's own memory.
 */
#include "platform/framewalk.h"

#include "platform/processmaps.h"

namespace reelkit::platform {

int walkFrames(const char* maps, size_t mapsLength, uintptr_t pc, uintptr_t fp, uintptr_t sp,
    uintptr_t* out, int max, ReadWord read, void* context)
{
    if (max <= 0)
        return 0;
    int count = 0;
    out[count++] = pc;
    MapEntry stack;
    if (!findMapping(maps, mapsLength, sp, &stack) && !findMapping(maps, mapsLength, fp, &stack))
        return count;
    if (!stack.readable)
        return count;
    const uintptr_t word = sizeof(uintptr_t);
    uintptr_t frame = fp;
    while (count < max) {
        // A record is two words long, so with 8-byte words and a mapping ending at 0x8000 the last
        // start accepted is 0x7FF0.
        if (frame % word != 0 || frame < stack.start || frame > stack.end - 2 * word)
            break;
        uintptr_t next = 0;
        uintptr_t returnAddress = 0;
        if (!read(frame, &next, context) || !read(frame + word, &returnAddress, context))
            break;
        MapEntry code;
        if (!findMapping(maps, mapsLength, returnAddress, &code) || !code.executable)
            break;
        out[count++] = returnAddress;
        // The return address is stored before this test, so a last record whose saved pointer is
        // zero still counts.
        if (next <= frame)
            break;
        frame = next;
    }
    return count;
}

// Frame records are saved registers, never a sanitizer's guard bytes; the
// reads are checked against the mappings instead.
__attribute__((no_sanitize_address)) bool readOwnWord(
    uintptr_t address, uintptr_t* value, void* /*context*/)
{
    *value = *reinterpret_cast<const volatile uintptr_t*>(address);
    return true;
}

} // namespace reelkit::platform
