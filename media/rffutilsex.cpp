/*
 * Runs the ffmpeg tool on a stored argument list and turns its output into progress and a result.
 * The setters prepare a run; start() completes a copy of the arguments, may substitute a hardware
 * encoder and launches the tool. When asynchronous, output reaches handleProcessOutput and the
 * exit code handleProcessFinished, and m_finished, which both share, lets the first reported end
 * win. An error phrase after a substitution starts another run without it.
 */
#include "media/rffutilsex.h"

#include "foundation/folders.h"
#include "foundation/rprocessmgr.h"
#include "media/encoderselection_p.h"
#include "media/ffmpegarguments_p.h"
#include "media/ffmpegoutput_p.h"
#include "media/missingtoolbox_p.h"
#include "media/toolenvironment_p.h"
#include "media/toolrun_p.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

// The runner itself: one run at a time on this object, synchronous or
// reported through the signals.

namespace {

// Both codes go out through signalFinished with the same value, so a receiver cannot tell the two
// failures apart by code.
const int missingToolCode = -10;
const int errorPhraseCode = -10;
const int retryDelayMs = 500;
const int quitDelayMs = 200;

} // namespace

RFFUtilsEx::RFFUtilsEx(QObject* parent)
    : QObject(parent)
{ }

RFFUtilsEx::~RFFUtilsEx() = default;

RFFUtilsEx* RFFUtilsEx::instance(QObject* parent)
{
    // Each call makes a new object, not a shared one; without a parent the caller must delete it.
    return new RFFUtilsEx(parent);
}

void RFFUtilsEx::setArguments(const QStringList& args)
{
    m_arguments = args;
    // An output taken from the old arguments would be appended to the new
    // ones, and the tool would overwrite that earlier file.
    if (m_outputFromArguments) {
        m_outputFile.clear();
        m_outputFromArguments = false;
    }
}

void RFFUtilsEx::setOutputFile(const QString& file)
{
    m_outputFile = file;
    // Marks the output as set explicitly, so a later setArguments() keeps it.
    m_outputFromArguments = false;
}

void RFFUtilsEx::setWorkFolder(const QString& folder)
{
    m_workFolder = folder;
}

void RFFUtilsEx::setTotalDuration(qint64 ms)
{
    m_totalDuration = ms;
}

void RFFUtilsEx::setNoHDAcc(bool noHardware)
{
    m_noHDAcc = noHardware;
}

void RFFUtilsEx::resetCache()
{
    // The arguments, work folder and hardware setting survive a reset.
    m_outputFile.clear();
    m_outputFromArguments = false;
    m_totalDuration = 0;
    m_cancelled = false;
}

QString RFFUtilsEx::getOutputFile()
{
    return m_outputFile.isEmpty() ? extract_output_file(m_arguments) : m_outputFile;
}

QString RFFUtilsEx::extractInputFile()
{
    return reelkit::ffmpegInputFileOf(m_arguments);
}

QString RFFUtilsEx::extractVideoEncode(int& index)
{
    const int position = reelkit::ffmpegVideoCodecPosition(m_arguments);
    if (position < 0)
        return QString();
    // index is written only when a codec is found, so callers should check for an empty result
    // before using it.
    index = position;
    return m_arguments.at(position);
}

QString RFFUtilsEx::extract_output_file(const QStringList& args)
{
    return reelkit::ffmpegOutputFileOf(args);
}

bool RFFUtilsEx::isRunning()
{
    return m_process && m_process->isRunning();
}

bool RFFUtilsEx::isCancel()
{
    return m_cancelled;
}

bool RFFUtilsEx::start(const QStringList& args, qint64 durationMs, bool sync)
{
    setArguments(args);
    m_totalDuration = durationMs;
    return start(sync);
}

bool RFFUtilsEx::start(bool sync)
{
    m_cancelled = false;
    m_finished = false;
    m_lastRatio = 0;

    const QString tool = get_ffmpeg_exe();
    if (!QFileInfo::exists(tool)) {
        reelkit::showMissingToolBox(
            tr("No file"), tr("Can not find the process file") + QLatin1Char(':') + tool);
        m_finished = true;
        emit signalFinished(missingToolCode);
        // The receiver of signalFinished runs first; quit follows 200 ms later from the event
        // loop, and is dropped if this object is deleted meanwhile.
        QTimer::singleShot(quitDelayMs, this, &RFFUtilsEx::quit);
        return false;
    }

    // The edits below go into a copy. m_arguments keeps the caller's list, from which a retry
    // starts afresh.
    QStringList args = m_arguments;
    const QString workFolder = m_workFolder.isEmpty() ? appDir() : m_workFolder;
    if (!m_outputFile.isEmpty()) {
        // With "-i a.mp4" and the output "b.mp4" the tool gets "-i a.mp4 -y b.mp4"; -y makes
        // ffmpeg overwrite without asking. An output already in the list is not added twice.
        if (!args.contains(m_outputFile)) {
            if (!args.contains(QLatin1String("-y")))
                args << QStringLiteral("-y");
            args << m_outputFile;
        }
    } else {
        m_outputFile = extract_output_file(m_arguments);
        m_outputFromArguments = true;
    }

    if (!m_outputFile.isEmpty()) {
        // A relative output lies in the tool's working folder.
        const QString folder
            = QFileInfo(QDir(workFolder).absoluteFilePath(m_outputFile)).absolutePath();
        // ffmpeg does not create missing output folders itself. For the work folder /w and the
        // output sub/b.mp4, /w/sub is made.
        if (!QFileInfo::exists(folder))
            MakeDir(folder, true);
    }

    // Zero means no duration was given; a negative one is kept and turns progress off.
    if (m_totalDuration == 0)
        m_totalDuration = get_input_duration(args);

    m_substituted = false;
    // The switch is meant for this class and is taken out before launch. Its effect lasts: later
    // runs also skip the substitution until setNoHDAcc(false).
    if (!m_noHDAcc && args.contains(QLatin1String("-no_hdacc")))
        m_noHDAcc = true;
    if (!m_noHDAcc)
        m_substituted = enableHDAccEncode(args);
    args.removeOne(QStringLiteral("-no_hdacc"));

    reelkit::logToolStart(tool, args);

    if (sync) {
        int exitCode = 0;
        // A synchronous run leaves m_process alone and emits neither start nor progress signals;
        // the exit code alone decides the result.
        reelkit::runToolCaptured(tool, args, workFolder, exitCode);
        return exitCode == 0;
    }

    emit signalStart();
    emit signalProgress(0);
    if (m_process) {
        RProcessMgr* previous = m_process;
        // The old process is detached before it is stopped, so that its last output or exit code
        // cannot be taken for the new run's.
        m_process = nullptr;
        previous->disconnect();
        previous->stop();
        previous->deleteLater();
    }
    auto* manager = new RProcessMgr(tool, args, this);
    manager->setWorkingDirectory(workFolder);
    manager->close_write_channel = true;
    m_process = manager;
    // Connected before start(), which may already report a failure.
    connect(manager, &RProcessMgr::signalOutput, this, &RFFUtilsEx::handleProcessOutput);
    connect(manager, &RProcessMgr::signalFinished, this, &RFFUtilsEx::handleProcessFinished);
    // A tool that cannot start is reported inside start(), as -150.
    return manager->start() != 0;
}

void RFFUtilsEx::handleProcessOutput(QString content)
{
    if (!m_process)
        return;
    if (reelkit::ffmpegHasErrorPhrase(content)) {
        qWarning() << "FFMPEG Error:" << content << m_substituted;
        if (m_finished) {
            emit quit();
            return;
        }
        // Set before the retry is scheduled, so the failed run's exit code is not reported as the
        // result; start() clears it again.
        m_finished = true;
        if (m_substituted) {
            qInfo() << "!!!Ffmpmeg failed, try it with no ffmpeg:" << m_arguments;
            // With this set the next run substitutes nothing, so m_substituted stays false and a
            // second error phrase ends in -10 instead of another retry.
            m_noHDAcc = true;
            QTimer::singleShot(retryDelayMs, this, [this] { start(false); });
            return;
        }
        emit signalFinished(errorPhraseCode);
        emit quit();
        return;
    }
    if (m_totalDuration <= 0)
        return;
    const auto ratio = float(extractPercentFromLog(content, int(m_totalDuration)));
    // Progress never moves back within a run: after 0.5 was sent as 50, a ratio of 0.4 is dropped.
    if (ratio >= m_lastRatio) {
        m_lastRatio = ratio;
        emit signalProgress(int(ratio * 100));
    }
}

void RFFUtilsEx::handleProcessFinished(int exitCode)
{
    // The end was already reported, or a retry is pending.
    if (m_finished)
        return;
    m_finished = true;
    emit signalFinished(exitCode);
}

void RFFUtilsEx::stop()
{
    if (m_process && m_process->isRunning())
        m_process->stop();
}

void RFFUtilsEx::cancel()
{
    // Set before stopping, so handlers called during the stop already see isCancel() as true; the
    // next start() clears it.
    m_cancelled = true;
    stop();
}

bool RFFUtilsEx::enableHDAccEncode(QStringList& args)
{
    // Edits the list in place; start() keeps the result in m_substituted to decide whether an
    // error allows a retry.
    return reelkit::substituteHardwareEncoder(args, nullptr);
}

double RFFUtilsEx::extractPercentFromLog(const QString& line, int totalMs)
{
    return reelkit::ffmpegProgressRatio(line, totalMs);
}

QString RFFUtilsEx::get_ffmpeg_exe()
{
    return reelkit::ffmpegToolPath();
}
