#pragma once

#include <QMetaType>
#include <QString>

// The outcome of one RFFUtilsEx::executeAsync run.
struct FFmpegTaskResult
{
    // The tool ended with exit code 0.
    bool success = false;
    // The tool's exit code; -1 when it crashed or could not start.
    int exitCode = -1;
    // Empty on success; otherwise why the run failed.
    QString errorMessage;
    // The output file the arguments name.
    QString outputFile;
};

Q_DECLARE_METATYPE(FFmpegTaskResult)
