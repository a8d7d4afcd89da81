/*
 * Runs one external program through a QProcess and reports its life as signals. start() blocks
 * until the program is up or has failed to start; after that its output comes in through
 * slot_output(), which sends the bytes through decode() and on to deliver(), where the text is
 * captured, searched for progress and emitted. slot_process_exit() empties that same path before
 * it reports the exit code, so the last output precedes signalFinished() and finished().
 */
#include "foundation/rprocessmgr.h"

#include "foundation/processexitcode_p.h"

#include <QDebug>
#include <QTextCodec>

namespace {

// All waits are in milliseconds. stop() can block for 3000 + 1000, so about 4 s in the worst case.
const int startTimeoutMs = 15000;
const int finishTimeoutMs = 30000;
const int terminateGraceMs = 3000;
const int afterKillMs = 1000;
const int destructorKillMs = 3000;
const int failedToStartCode = -150;

// How many bytes at the end of `bytes` begin a UTF-8 character that is not
// complete yet (0 when the text ends on a character boundary).
int incompleteUtf8Tail(const QByteArray& bytes)
{
    const int size = bytes.size();
    // Three steps back are enough, as the longest UTF-8 character has four bytes. For 61 E2 82 the
    // step back=2 finds the lead E2 with length 3, so 2 bytes are held back.
    for (int back = 1; back <= 3 && back <= size; ++back) {
        const uchar byte = uchar(bytes.at(size - back));
        if ((byte & 0xC0) == 0x80)
            continue; // continuation byte: look further back for the lead
        int length = 1;
        // The high bits of the lead byte give the character's length. ASCII and invalid leads keep
        // length 1, which is never more than back, so nothing is held back for them.
        if ((byte & 0xE0) == 0xC0)
            length = 2;
        else if ((byte & 0xF0) == 0xE0)
            length = 3;
        else if ((byte & 0xF8) == 0xF0)
            length = 4;
        return length > back ? back : 0;
    }
    // Reached for empty input and when the last three bytes are all continuation bytes, as in a
    // complete four-byte character such as F0 9F 98 80.
    return 0;
}

} // namespace

RProcessMgr::RProcessMgr(const QString& program, const QStringList& args, QObject* parent)
    : QObject(parent)
    , m_program(program)
    , m_arguments(args)
    , m_process(new QProcess(this))
{
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setReadChannel(QProcess::StandardOutput);
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
        &RProcessMgr::slot_process_exit);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &RProcessMgr::slot_output);
    connect(m_process, &QProcess::started, this, &RProcessMgr::started);
    qInfo() << "Start:" << m_program << m_arguments;
}

RProcessMgr::~RProcessMgr()
{
    if (!m_process)
        return;
    // Must come before the kill: otherwise waiting for the end would run slot_process_exit() and
    // emit signals from an object that is being destroyed.
    m_process->disconnect();
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(destructorKillMs);
    }
    m_process->deleteLater();
}

int RProcessMgr::start()
{
    if (!m_process) {
        qWarning() << "Process is null, cannot start";
        return 0;
    }
    m_highestProgress = 0;
    m_pendingUtf8.clear();
    m_failedToStart = false;
    m_process->start(m_program, m_arguments, QIODevice::ReadWrite);
    // QProcess emits started during this wait, so listeners get started() before signalStart().
    if (m_process->waitForStarted(startTimeoutMs)) {
        if (close_write_channel)
            m_process->closeWriteChannel();
        emit signalStart();
        return int(m_process->processId());
    }
    // QProcess emits no finished() for a program that could not be started, so both end signals
    // are sent from here. RunProcess() relies on this to release its manager.
    qWarning() << "Failed to start process:" << m_program << "Error:" << m_process->errorString();
    m_failedToStart = true;
    emit signalFinished(failedToStartCode);
    emit finished();
    return 0;
}

void RProcessMgr::stop()
{
    if (!m_process || m_process->state() != QProcess::Running)
        return;
    // terminate() is only a request, which a program may ignore; on Windows a console program
    // without a message loop does. The end is reported from inside the waits, before stop()
    // returns.
    m_process->terminate();
    if (m_process->waitForFinished(terminateGraceMs))
        return;
    qWarning() << "Process did not terminate gracefully, killing it";
    m_process->kill();
    m_process->waitForFinished(afterKillMs);
}

void RProcessMgr::waitForFinished()
{
    if (!m_process) {
        qWarning() << "RProcessMgr::waitForFinished,m_process is null " << m_arguments;
        return;
    }
    // The result of the wait is dropped: after a timeout the program is still running, which
    // isRunning() tells.
    m_process->waitForFinished(finishTimeoutMs);
}

int RProcessMgr::exitCode()
{
    if (!m_process) {
        qWarning() << "RProcessMgr::exitCode,m_process is null " << m_arguments;
        return 0;
    }
    // Qt leaves 0 after a failed start, which would read as success.
    if (m_failedToStart)
        return failedToStartCode;
    return reelkit::reportedExitCode(m_process->exitCode(), m_process->exitStatus());
}

QString RProcessMgr::getResult()
{
    return m_result;
}

bool RProcessMgr::isRunning()
{
    // A process that is still starting counts as not running here; state() tells the two apart.
    return m_process && m_process->state() == QProcess::Running;
}

QProcess::ProcessState RProcessMgr::state() const
{
    return m_process ? m_process->state() : QProcess::NotRunning;
}

int RProcessMgr::progress_id()
{
    if (!m_process) {
        qWarning() << "RProcessMgr::progress_id,m_process is null " << m_arguments;
        return 0;
    }
    return int(m_process->processId());
}

void RProcessMgr::setWorkingDirectory(const QString& folder)
{
    if (m_process)
        m_process->setWorkingDirectory(folder);
}

void RProcessMgr::setOutputDiscarded(bool discard)
{
    if (!m_process)
        return;
    // A null file name puts the channels back on pipes.
    const QString target = discard ? QProcess::nullDevice() : QString();
    m_process->setStandardOutputFile(target);
    m_process->setStandardErrorFile(target);
}

void RProcessMgr::setProgressExtractor(std::function<int(const QString&)> fn)
{
    m_progressExtractor = std::move(fn);
}

void RProcessMgr::RunProcess(const QString& program, const QStringList& args)
{
    auto* manager = new RProcessMgr(program, args, nullptr);
    // Connected before start(), since a failed start emits finished() from inside that call. For
    // the same reason the manager is released with deleteLater: start() is still using it.
    connect(manager, &RProcessMgr::finished, manager, &QObject::deleteLater);
    manager->start();
}

// Output arrives in arbitrary pieces, so a character may be split between two
// reads: its first bytes wait for the next read. Bytes that are not UTF-8 at
// all come from a program writing the local 8-bit code page; such a chunk is
// decoded with that instead.
QString RProcessMgr::decode(const QByteArray& bytes)
{
    // Example: "é" is C3 A9. If a read ends in C3, that byte is kept back and the next read,
    // beginning with A9, is decoded as C3 A9.
    QByteArray data = m_pendingUtf8.isEmpty() ? bytes : m_pendingUtf8 + bytes;
    const int tail = incompleteUtf8Tail(data);
    m_pendingUtf8 = data.right(tail);
    data.chop(tail);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    static QTextCodec* const utf8 = QTextCodec::codecForMib(106);
    const QString text = utf8->toUnicode(data.constData(), data.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    // In an 8-bit code page the bytes held back are whole characters, so they rejoin the chunk and
    // nothing is carried into the next read.
    data += m_pendingUtf8;
    m_pendingUtf8.clear();
    return QTextCodec::codecForLocale()->toUnicode(data);
}

void RProcessMgr::deliver(const QString& text)
{
    // Text is empty when a read brought only the first bytes of a character.
    if (text.isEmpty())
        return;
    if (capture_output)
        m_result += text;
    if (m_progressExtractor) {
        const int value = m_progressExtractor(text);
        // Progress only rises: the values 10, 30, 20 emit 10 and 30. Since the highest value
        // starts at 0, a progress of 0 is not emitted.
        if (value >= 0 && value > m_highestProgress) {
            m_highestProgress = value;
            emit signalProgress(value);
        }
    }
    emit signalOutput(text);
}

void RProcessMgr::slot_output()
{
    const QByteArray bytes = m_process->readAll();
    if (bytes.isEmpty())
        return;
    deliver(decode(bytes));
}

void RProcessMgr::slot_process_exit(int exitCode, QProcess::ExitStatus exitStatus)
{
    // Reads what arrived since the last ready signal, so that no output follows the exit code.
    slot_output();
    if (!m_pendingUtf8.isEmpty()) {
        // The program ended inside a character: what is left is not UTF-8.
        const QByteArray rest = m_pendingUtf8;
        m_pendingUtf8.clear();
        deliver(QTextCodec::codecForLocale()->toUnicode(rest));
    }
    emit signalFinished(reelkit::reportedExitCode(exitCode, exitStatus));
    emit finished();
}
