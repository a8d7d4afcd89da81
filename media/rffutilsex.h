#pragma once

#include "media/ffmpegtaskresult.h"
#include "reelkit_export.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class RProcessMgr;

// Runs the external ffmpeg and ffprobe tools and reads what they print.
//
// A runner object runs one argument list at a time, either synchronously
// (start(true) returns when the tool has ended) or asynchronously (start(false)
// returns at once; the signals report start, progress and end), or runs a batch
// of argument lists one after another. executeAsync runs one list on Qt's
// global thread pool. Before a run the requested video codec is replaced by a
// hardware encoder where this machine has one that passes a short test encode;
// an asynchronous run with such a replacement that fails is run once more with
// the requested codec.
//
// The static members build the standard argument lists (cut, join, merge),
// read a file's duration and stream information, choose encoders and estimate
// output sizes. Every process runs in a working folder of its own (the work
// folder, or the application folder) with its input closed.
//
// A runner belongs to the thread that made it; its waits run a nested event
// loop there. The encoder caches are process-wide and locked.
class REELKIT_EXPORT RFFUtilsEx : public QObject
{
    Q_OBJECT

public:
    explicit RFFUtilsEx(QObject* parent = nullptr);
    ~RFFUtilsEx() override;

    // A new runner with that parent on every call.
    static RFFUtilsEx* instance(QObject* parent);

    // Storing new arguments forgets an output file that an earlier start took
    // from the old ones; one given to setOutputFile stays.
    void setArguments(const QStringList& args);
    // Appended (after "-y") to every later run's arguments that lack it.
    void setOutputFile(const QString& file);
    // The tool's working folder; the application folder when empty.
    void setWorkFolder(const QString& folder);
    // The length (ms) of what the run produces, the base of progress: 0 lets
    // the next start measure it from the arguments, 1 means no progress.
    void setTotalDuration(qint64 ms);
    // When set, no hardware encoder is put in place of the requested codec.
    void setNoHDAcc(bool noHardware);
    // Forgets the output file, the total duration and the cancelled flag.
    void resetCache();

    // The output file when set, else the one the arguments name.
    QString getOutputFile();
    // The argument after the first "-i"; empty when there is none.
    QString extractInputFile();
    // The argument after the first one that begins with "-c:v", with its
    // position in index; empty (index untouched) when there is none.
    QString extractVideoEncode(int& index);
    // The last argument, or the one before a trailing "-y"; empty for an
    // empty list or a list of "-y" alone.
    static QString extract_output_file(const QStringList& args);
    bool isRunning();
    bool isCancel();

    // Runs the stored arguments. Synchronously: whether the tool ended with 0
    // (no signal). Asynchronously: whether the process started; the end comes
    // as signalFinished. False when the tool is missing: signalFinished(-10)
    // at once and quit() 200 ms later.
    bool start(bool sync);
    bool start(const QStringList& args, qint64 durationMs, bool sync);
    // Runs the jobs one after another, waiting for each. A job that crashes
    // or cannot start ends the batch with signalFinished(-10); otherwise it
    // ends with signalFinished(0). Always true.
    bool start_batch(const QList<QStringList>& jobs, bool withProgress);
    // Runs one argument list on Qt's global thread pool. The callback gets the
    // percentage on the pool thread. The third argument is not read. Call it
    // from the GUI thread: it takes the adapter list and the settings there.
    static QFuture<FFmpegTaskResult> executeAsync(const QStringList& args,
        const QString& workFolder, const QString& reserved, qint64 durationMs,
        const std::function<void(int, const QString&)>& progress);
    // Ends the current asynchronous run (terminate, kill after 3 s).
    void stop();
    // Sets the cancelled flag, then as stop().
    void cancel();

    // Command lines.
    static QStringList get_split_para(const QString& input, const QString& output, qint64 startMs,
        qint64 endMs, bool copy, bool keepVideoOut);
    // Writes the concat list into the cache folder; empty for fewer than two
    // files.
    static QStringList get_join_para(const QStringList& files, const QString& output);
    // ffprobe's JSON text with the file's streams.
    static QString get_media_info_json(const QString& file);
    // Seconds; 0 when the duration cannot be read.
    static double get_video_duration(const QString& file);
    // Cuts [startMs, endMs) asynchronously without progress; nothing when
    // startMs is not below endMs. The last flag is not read.
    void split_file(const QString& input, const QString& output, qint64 startMs, qint64 endMs,
        bool copy, bool ignored);
    void merge_video_audio(const QString& video, const QString& audio, const QString& output);

    // Encoder choice: the encoder to use for a requested codec, and whether
    // it is a hardware one. Cached per codec text and allowMF.
    static QString get_video_encode(const QString& codec, bool allowMF, bool& isHw);
    // Whether this machine's ffmpeg lists the encoder and a one-second test
    // encode with it succeeds. Cached per encoder.
    static bool check_hacc_ffmpeg(const QString& encoder, const QString& container);
    static bool check_nevnc();
    static bool check_qsv();
    static bool check_amf();

    // Estimates the bytes an encode of durationMs will take, from a test
    // encode of a few seconds or else from the bitrates (bits per second);
    // the answer comes through done before the call returns.
    static void try_and_get_size(const QString& videoCodec, int frameRate, int videoBitrate,
        const QString& audioCodec, int audioBitrate, int sampleRate, QString input,
        const QSize& size, const QString& extension, qint64 durationMs,
        std::function<void(bool, qint64)> done);

signals:
    void signalProgress(int val);
    void signalStart();
    void signalFinished(int error);
    void signalGetTotalFrame(qlonglong total_frame_number);
    void signalFrameNumber(qlonglong frame_number);
    void quit();

private slots:
    void handleProcessOutput(QString content);
    void handleProcessFinished(int exitCode);

private:
    static QString run_exe_proc_with_result(
        const QString& exe, const QStringList& args, int& exitCode);
    static bool run_ffmpeg_proc(const QStringList& args);
    static bool enableHDAccEncode(QStringList& args);
    static double extractPercentFromLog(const QString& line, int totalMs);
    static QString get_ffmpeg_exe();
    static qint64 get_input_duration(const QStringList& args);
    static int probe_nvenc_api();

    qint64 m_totalDuration = 0;
    bool m_cancelled = false;
    bool m_finished = false;
    float m_lastRatio = 0;
    RProcessMgr* m_process = nullptr;
    QString m_outputFile;
    QString m_workFolder;
    QStringList m_arguments;
    bool m_noHDAcc = false;
    bool m_substituted = false;
    // The output file was taken from the arguments by a start, not given.
    bool m_outputFromArguments = false;
};
