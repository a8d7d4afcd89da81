#pragma once

#include <QString>

#include <functional>

class QFileDialog;

// Answers the next modal file dialog once it runs: records the folder it
// opened in, then either chooses `path` (accepting the dialog) or, with an
// empty path, cancels it. The dialog's own event loop carries it out.
struct DialogAnswer
{
    QString openedIn; // absolute path of the dialog's start folder
    bool seen = false;
};

void answerNextFileDialog(DialogAnswer* answer, const QString& path);
