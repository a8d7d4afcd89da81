#pragma once

#include <cstddef>
#include <cstdint>

namespace reelkit::platform {

// Reads one machine word at `address` into `*value`; false when it cannot.
using ReadWord = bool (*)(uintptr_t address, uintptr_t* value, void* context);

// The return addresses of a stopped thread, following its chain of saved
// frame pointers (each frame record: the caller's frame pointer, then the
// return address). out[0] is `pc`, the failed instruction; then one address
// per frame record while the record lies inside the stack mapping (the
// mapping of `sp`, or of `fp` when `sp` lies in none), each record lies
// above the one before (so a chain that loops back ends), and its return
// address points into an executable mapping. At most `max` addresses.
// Allocation-free; `maps` is the text of /proc/self/maps.
int walkFrames(const char* maps, size_t mapsLength, uintptr_t pc, uintptr_t fp, uintptr_t sp,
    uintptr_t* out, int max, ReadWord read, void* context);

// Reads this process's own memory; the walk has checked the address lies in
// a readable mapping.
bool readOwnWord(uintptr_t address, uintptr_t* value, void* context);

} // namespace reelkit::platform
