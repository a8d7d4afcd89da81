#pragma once

#include "reelkit_export.h"

#include <QString>

// Reversible obfuscation of texts under the library-wide key (a deployment
// setting). Not encryption in any sense that matters for security: the key
// ships with every copy of the library. Never throws; any failure gives "".

// The text's UTF-8 bytes enciphered, as upper-case hexadecimal; "" for "".
REELKIT_EXPORT QString encryptContent(const QString& text);
// The text back from such hexadecimal (case ignored, other characters
// skipped), trimmed; "" when it is not a whole number of blocks or does not
// decipher cleanly under the key.
REELKIT_EXPORT QString decryptContent(const QString& hex);
