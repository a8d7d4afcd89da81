#pragma once

#include "reelkit_export.h"

#include <QString>
#include <QStringList>

class QWidget;

// File and folder dialogs that start in the folder last used (kept in the
// application-data config when the application object has one). Each gives
// an empty result when the user cancels.

// One existing file. With an empty or "." start folder and a key, starts in
// the folder stored under key, else in the documents folder; remembers the
// chosen file's folder under key.
REELKIT_EXPORT QString OpenFileDlg(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, const QString& configKey);
// Existing files. With an empty start folder and a key, starts in the folder
// stored under key, else in the movies folder.
REELKIT_EXPORT QStringList OpenFileListDlg(QWidget* parent, const QString& caption,
    const QString& dir, const QStringList& filters, const QString& configKey);
// A file name to save to; remembers its folder as "LastSaveDir".
REELKIT_EXPORT QString OpenSaveFileDlg(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
// An existing folder; remembered as "LastSaveFolder".
REELKIT_EXPORT QString SelectDirectory(QWidget* parent, const QString& caption, const QString& dir);
