#pragma once

#include "net/skein/skein.h"

namespace skein2 {

// The engine log: formats one line printf-style and hands it to the debug
// output and, when set, to the host's verbose callback.
void OutputVerbose(const Skein::VerboseCallback& callback, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

} // namespace skein2
