#include "media/rffutilsex.h"

#include "foundation/folders.h"
#include "media/toolenvironment_p.h"
#include "media/toolrun_p.h"

// The waiting runs that the command lines and the encoder tests share.

QString RFFUtilsEx::run_exe_proc_with_result(
    const QString& exe, const QStringList& args, int& exitCode)
{
    return reelkit::runToolCaptured(exe, args, appDir(), exitCode);
}

bool RFFUtilsEx::run_ffmpeg_proc(const QStringList& args)
{
    int exitCode = 0;
    run_exe_proc_with_result(get_ffmpeg_exe(), args, exitCode);
    return exitCode == 0;
}
