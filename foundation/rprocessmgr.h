#pragma once

#include "reelkit_export.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// Runs one external program and turns its life into signals: started, output
// text (standard error merged into standard output), progress values read
// from that output, and the exit code. A program that ends on a signal is
// reported with minus the signal number; one that cannot start with -150.
class REELKIT_EXPORT RProcessMgr : public QObject
{
    Q_OBJECT

public:
    // Prepares the process; does not start it.
    RProcessMgr(const QString& program, const QStringList& args, QObject* parent = nullptr);
    ~RProcessMgr() override;

    // When true, every output chunk is also appended to the result text.
    bool capture_output = false;
    // When true, the program's input is closed as soon as it has started, so
    // a program that asks a question on its input reads the end of it at
    // once instead of waiting for an answer that never comes.
    bool close_write_channel = false;

    // Internal: the program's output and error output go to the null
    // device instead of pipes to this process (set before start()). For a
    // program that outlives this one: it would die of a broken pipe at its
    // next write once this process is gone. No output is then reported.
    REELKIT_NO_EXPORT void setOutputDiscarded(bool discard);

    // Starts the process, waiting up to 15 s for it to start. Returns its
    // process id, or 0 after emitting signalFinished(-150) and finished().
    int start();
    // Terminates the process; kills it when it has not ended within 3 s.
    void stop();
    // Blocks up to 30 s for the process to end.
    void waitForFinished();
    // The exit code; negative (minus the signal number) after a crash, -150
    // after a failed start.
    int exitCode();
    QString getResult();
    bool isRunning();
    QProcess::ProcessState state() const;
    int progress_id();
    // The working folder the program starts in (set before start(); empty
    // means the caller's).
    void setWorkingDirectory(const QString& folder);
    // Reads a progress value out of an output chunk; negative means none.
    void setProgressExtractor(std::function<int(const QString&)> fn);

    // Starts a program with a manager that releases itself when the process
    // ends or fails to start.
    static void RunProcess(const QString& program, const QStringList& args);

signals:
    void signalStart();
    void signalFinished(int exit_code);
    void signalOutput(QString content);
    void signalProgress(int progress);
    void finished();
    void started();

private slots:
    void slot_output();
    void slot_process_exit(int exitCode, QProcess::ExitStatus exitStatus);

private:
    QString decode(const QByteArray& bytes);
    void deliver(const QString& text);

    QString m_program;
    QStringList m_arguments;
    QProcess* m_process = nullptr;
    std::function<int(const QString&)> m_progressExtractor;
    int m_highestProgress = 0;
    QString m_result;
    // The start of a UTF-8 character whose remaining bytes have not arrived.
    QByteArray m_pendingUtf8;
    bool m_failedToStart = false;
};
