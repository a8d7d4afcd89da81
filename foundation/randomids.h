#pragma once

#include "reelkit_export.h"

#include <QString>

// Identifiers and random values.

// 32 lower-case hexadecimal digits of a new GUID.
REELKIT_EXPORT QString GUIDStr();
// prefix + ":" + GUIDStr().
REELKIT_EXPORT QString NewID(const QString& prefix);
// A uniform integer between the bounds inclusive, in either order.
REELKIT_EXPORT int RandRange(int a, int b);
// Decimal digits: a call counter, the clock's second, a random sum and the
// clock's millisecond.
REELKIT_EXPORT QString RandNumber();
// With the flag: ten GUID characters, the clock's millisecond and a random
// number, upper-cased; without: RandNumber().
REELKIT_EXPORT QString Rand(bool mixed = false);
// n characters drawn from digits and ASCII letters by a securely seeded
// generator.
REELKIT_EXPORT QString generateSecureRandomString(int n);
// n digits drawn by a securely seeded generator from a fixed pool (so the
// digits are not equally likely).
REELKIT_EXPORT QString generateSecureRandomNumber(int n);
