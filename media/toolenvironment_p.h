#pragma once

#include <QString>
#include <QStringList>

// Where the media tools find what they use: the tools themselves, the
// sample clip, the cache folders and the graphics adapters.
namespace reelkit {

// The tools, resolved on every call (platform::toolFilePath in appDir()).
QString ffmpegToolPath();
QString ffprobeToolPath();
// appDir() + "AppData/sample/videos/Countdown1.mp4".
QString sampleClipPath();

// A sub-folder of the settings' cache folder, created, with a trailing
// separator. The settings are the application object's when there is one.
QString mediaCacheSubdir(const QString& name);

// Whether the caller runs on the application object's thread.
bool onApplicationThread();

// The adapters an encoder choice looks at: on the application object's
// thread its graphic_card_list (filled first when empty); elsewhere a
// fresh reading that leaves that list alone.
QStringList adaptersForEncoderChoice();

// On the application object's thread: makes the settings, which pool jobs
// read, and gives a copy of the adapter list (as above) for the job; true.
// Elsewhere nothing is touched and false is returned: the job reads the
// adapters itself when it needs them.
bool prepareForPoolJob(QStringList& adapters);

} // namespace reelkit
