#pragma once

#include "reelkit_export.h"

#include <QString>
#include <QStringList>

// Copying and deleting files, listing a folder, and finding and cleaning file
// names. None of them throws; failures come back as false or "".

// Copies the source file to the target (native separators). True without
// copying when both name the same file. An existing target is replaced only
// with the overwrite flag, and only once the copy is complete. A failed copy
// logs "Copy File Failed:" and the error text; a missing source is a silent
// false.
REELKIT_EXPORT bool copyFileToPath(const QString& source, QString target, bool overwrite);
// Copies in chunks sized by the free memory, pausing 1 ms after each, so a big
// copy neither takes much memory nor starves other threads. False, with any
// partial target removed, when a file cannot be opened or a write fails; false
// when source and target are the same file (which is left untouched).
REELKIT_EXPORT bool copyFileWithSmart(const QString& source, const QString& target);
// Removes every file of a folder tree (hidden ones, links, FIFOs and sockets
// too) and keeps its folders. Symbolic links are removed themselves and never
// followed. True for a missing folder; false when anything could not be
// removed (the walk goes on past a failure).
REELKIT_EXPORT bool deleteDirFiles(const QString& folder);

// The names of the files (not folders, not hidden) directly in the folder that
// match the wildcard filters, unsorted; with the flag as folder + "/" + name.
REELKIT_EXPORT QStringList getFilesFromDir(
    const QString& folder, const QStringList& nameFilters, bool withFolder);
// A path for a new file in the folder. The pattern holds "%1" for a number
// (usually after "_", " " or "-"); a pattern without one gets "_%1" before its
// last ".". First tried is the name with the number part removed; when that
// exists, the number n and upwards, and n is left at the number used.
REELKIT_EXPORT QString getFile(const QString& folder, const QString& pattern, int& n);
// The path itself when free, else the first free "base_N.suffix" (base up to
// the first ".", suffix after the last) in the same folder.
REELKIT_EXPORT QString checkAndRenameFileName(const QString& path);
// The name with each of / * ? : < > | " , ; # replaced by "_", then trimmed. A
// name made only of dots ("." or "..") has its dots replaced too, so it never
// names a folder above. A backslash stays.
REELKIT_EXPORT QString legalFileName(const QString& name);
// The text before the first "."; the whole text when it has none.
REELKIT_EXPORT QString ExtractFileName(QString name);
