#pragma once

#include "reelkit_export.h"

#include <QString>

// Well-known folders of the library and its host programs. Every function
// computes its path afresh from Qt's standard locations and the application
// name current at the call; those returning a data or user folder create it.

// The application folder, forward slashes, trailing "/".
REELKIT_EXPORT QString appDir();
// The application folder followed by one backslash; the flag has no effect.
REELKIT_EXPORT QString appDir(bool);

// The data folder (or a sub-folder of it), native separators, one trailing
// separator, created with its parents.
REELKIT_EXPORT QString getAppDataFolder(const QString& sub = QString());
// The shared data root above the data folder, forward slashes, no trailing
// separator.
REELKIT_EXPORT QString getAppDataNoAppFolder();
// The documents location + application name (+ sub), native, created.
REELKIT_EXPORT QString getDocFolder(const QString& sub = QString());
// The temporary location + application name (+ sub), native, created.
REELKIT_EXPORT QString getTempFolder(const QString& sub = QString());
REELKIT_EXPORT QString getAudioFolder(const QString& sub = QString());
REELKIT_EXPORT QString getMovieFolder(const QString& sub = QString());
REELKIT_EXPORT QString getPicFolder(const QString& sub = QString());

// Creates the folder when it is missing (with its parents when the flag is
// set); a failure is logged as "MakeDir,failed:" and the path.
REELKIT_EXPORT void MakeDir(const QString& path, bool withParents = true);

REELKIT_EXPORT QString osProgramFilesDir();

// The folder under which large data goes: the root of the fixed drive (other
// than C:) with the most free space, else the documents folder. Chosen once
// and kept while its folder exists.
REELKIT_EXPORT QString getBestDrive();

// The hidden project library root on the best drive, native, created.
REELKIT_EXPORT QString get_project_lib_root();

// Free bytes of the volume that holds the path; 0 for an invalid, unready or
// read-only volume.
REELKIT_EXPORT qint64 getDiscFreeSpace(const QString& path);
