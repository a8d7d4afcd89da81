#pragma once

#include "reelkit_export.h"

#include <QString>
#include <QStringList>

// The process-wide answers of the encoder choice, shared by every thread under
// one lock: the chosen encoder per request, the test result per encoder and
// the state of the NVIDIA library probe. Filled once and then trusted; the
// slow probes run outside the lock, so two threads may probe one encoder at
// once and the answer stored last stays.
namespace reelkit {

bool cachedVideoEncoder(const QString& key, QString& encoder);
void storeVideoEncoder(const QString& key, const QString& encoder);
bool cachedEncoderSupport(const QString& encoder, bool& supported);
void storeEncoderSupport(const QString& encoder, bool supported);
// -1 until the library has been found usable (1) or wanting (0).
int cachedNvencState();
void storeNvencState(int state);

// The machine's graphics adapters, read under the lock, for a choice made
// away from the application object's thread.
QStringList readGraphicsAdapters();

// For tests: forgets every answer, as in a new process.
REELKIT_AUTOTEST_EXPORT void resetEncoderCachesForTests();
// For tests: stores a choice as if it had been made.
REELKIT_AUTOTEST_EXPORT void seedVideoEncoderForTests(const QString& key, const QString& encoder);

} // namespace reelkit
