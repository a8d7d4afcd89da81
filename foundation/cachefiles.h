#pragma once

#include "reelkit_export.h"

#include <QString>

// Small text caches in the data folder's sub-folder "cache_data", one UTF-8
// file per name. A name must stay inside that folder ("../x" is refused).

// The cached text when the file is larger than 50 bytes and was written less
// than the given number of days ago; "" otherwise.
REELKIT_EXPORT QString get_cache_from_file(const QString& name, int days);
// Writes the text to the cache (SaveFile); false when that fails.
REELKIT_EXPORT bool set_cache_file(const QString& name, const QString& content);
