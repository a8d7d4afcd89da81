// The chunk copy inside the kernel on real file systems: the test's own
// folder on disk, a tmpfs (/dev/shm), one to the other, a FIFO as the
// source, and a target that may grow no further (prlimit --fsize, which the
// test runs itself under as a child).

#include "platform/filecopy.h"

#include "childprogram.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <thread>

using namespace reelkit::platform;

Q_DECLARE_METATYPE(reelkit::platform::FileCopyMethod)

namespace {

constexpr qint64 kChunk = 1 << 20;

const char* methodName(FileCopyMethod method)
{
    switch (method) {
    case FileCopyMethod::InKernel:
        return "in-kernel";
    case FileCopyMethod::SendFile:
        return "sendfile";
    case FileCopyMethod::ReadWrite:
        return "read-write";
    }
    return "?";
}

dev_t deviceOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

// Feeds `bytes` into the FIFO from a thread of its own; a reader that stops
// early ends its write.
class FifoWriter
{
public:
    FifoWriter(const QString& fifo, const QByteArray& bytes)
        : m_thread([fifo, bytes] {
            QFile out(fifo);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return;
            for (qint64 at = 0; at < bytes.size();) {
                const qint64 n
                    = out.write(bytes.constData() + at, qMin<qint64>(bytes.size() - at, 65536));
                if (n <= 0)
                    return;
                at += n;
            }
        })
    { }
    ~FifoWriter() { m_thread.join(); }

private:
    std::thread m_thread;
};

struct Outcome
{
    bool failed = false;
    int error = 0;
    qint64 copied = 0;
    FileCopyMethod method = FileCopyMethod::InKernel;
};

// The loop of a chunked copy: chunks until the end of the source or a failure.
Outcome copyAll(const QString& source, const QString& target)
{
    Outcome outcome;
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        outcome.failed = true;
        return outcome;
    }
    FileCopyState state;
    for (;;) {
        const qint64 n = copyFileChunk(in, out, kChunk, state);
        if (n < 0) {
            outcome.failed = true;
            break;
        }
        if (n == 0)
            break;
    }
    outcome.error = state.error;
    outcome.copied = state.copied;
    outcome.method = state.method;
    return outcome;
}

// The child under prlimit: "--copy-child SOURCE TARGET" copies a file,
// "--copy-child fifo FIFO TARGET DATA" a FIFO fed with the bytes of DATA;
// it prints what happened.
int copyChild(int argc, char** argv)
{
    // A size limit must show as a failed write, not end the process; a
    // FIFO's reader that stops must not end its writer.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    Outcome outcome;
    if (args.size() == 6 && args[2] == QLatin1String("fifo")) {
        FifoWriter writer(args[3], readBytes(args[5]));
        outcome = copyAll(args[3], args[4]);
    } else if (args.size() == 4) {
        outcome = copyAll(args[2], args[3]);
    } else {
        return 2;
    }
    std::printf("%s %d %lld %s\n", outcome.failed ? "failed" : "copied", outcome.error,
        (long long)outcome.copied, methodName(outcome.method));
    return 0;
}

} // namespace

class TestFileCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copiesInsideTheKernel_data();
    void copiesInsideTheKernel();
    void fifoSourceIsReadAndWritten();
    void emptySourceAndNoDescriptor();
    void targetThatCannotGrow_data();
    void targetThatCannotGrow();

private:
    QString disk(const QString& name) const { return m_disk->filePath(name); }
    QString shm(const QString& name) const { return m_shm->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_disk;
    std::unique_ptr<QTemporaryDir> m_shm;
};

void TestFileCopy::init()
{
    m_disk.reset(new QTemporaryDir);
    m_shm.reset(new QTemporaryDir(QStringLiteral("/dev/shm/filecopy-XXXXXX")));
    QVERIFY(m_disk->isValid());
    QVERIFY2(m_shm->isValid(), "no tmpfs at /dev/shm");
}

void TestFileCopy::cleanup()
{
    m_disk.reset();
    m_shm.reset();
}

void TestFileCopy::copiesInsideTheKernel_data()
{
    QTest::addColumn<bool>("sourceOnTmpfs");
    QTest::addColumn<bool>("targetOnTmpfs");
    QTest::addColumn<FileCopyMethod>("method");
    QTest::newRow("disk folder") << false << false << FileCopyMethod::InKernel;
    QTest::newRow("tmpfs") << true << true << FileCopyMethod::InKernel;
    // Across file systems copy_file_range refuses (EXDEV); sendfile moves
    // the pages instead.
    QTest::newRow("tmpfs to disk") << true << false << FileCopyMethod::SendFile;
}

void TestFileCopy::copiesInsideTheKernel()
{
    QFETCH(bool, sourceOnTmpfs);
    QFETCH(bool, targetOnTmpfs);
    QFETCH(FileCopyMethod, method);
    if (sourceOnTmpfs != targetOnTmpfs && deviceOf(m_disk->path()) == deviceOf(m_shm->path()))
        QSKIP("the test's folder lies on the tmpfs itself");
    const QString source = sourceOnTmpfs ? shm("source.bin") : disk("source.bin");
    const QString target = targetOnTmpfs ? shm("target.bin") : disk("target.bin");
    // Several chunks and a short last one.
    const QByteArray bytes = randomBytes(int(3 * kChunk + 12345));
    QVERIFY(writeBytes(source, bytes));
    QVERIFY(writeBytes(target, QByteArray(int(5 * kChunk), 'o'))); // a longer old target

    const Outcome outcome = copyAll(source, target);
    QVERIFY2(!outcome.failed, qPrintable(qt_error_string(outcome.error)));
    QCOMPARE(outcome.copied, qint64(bytes.size()));
    QCOMPARE(methodName(outcome.method), methodName(method));
    QCOMPARE(readBytes(target), bytes);
    QCOMPARE(readBytes(source), bytes);
}

void TestFileCopy::fifoSourceIsReadAndWritten()
{
    const QString fifo = disk("source.fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray bytes = randomBytes(int(2 * kChunk + 777));
    Outcome outcome;
    {
        FifoWriter writer(fifo, bytes);
        outcome = copyAll(fifo, shm("target.bin"));
    }
    QVERIFY2(!outcome.failed, qPrintable(qt_error_string(outcome.error)));
    QCOMPARE(methodName(outcome.method), methodName(FileCopyMethod::ReadWrite));
    QCOMPARE(outcome.copied, qint64(bytes.size()));
    QCOMPARE(readBytes(shm("target.bin")), bytes);
}

void TestFileCopy::emptySourceAndNoDescriptor()
{
    QVERIFY(writeBytes(disk("empty.bin"), QByteArray()));
    const Outcome outcome = copyAll(disk("empty.bin"), disk("copy.bin"));
    QVERIFY(!outcome.failed);
    QCOMPARE(outcome.copied, qint64(0));
    QVERIFY(QFile::exists(disk("copy.bin")));
    QCOMPARE(QFileInfo(disk("copy.bin")).size(), qint64(0));

    // Files that are not open have no descriptor: refused, nothing written.
    QFile in(disk("empty.bin"));
    QFile out(disk("other.bin"));
    FileCopyState state;
    QCOMPARE(copyFileChunk(in, out, kChunk, state), qint64(-1));
    QCOMPARE(state.error, EBADF);
    QVERIFY(!QFile::exists(disk("other.bin")));
}

void TestFileCopy::targetThatCannotGrow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FileCopyMethod>("method");
    QTest::newRow("disk folder") << "disk" << FileCopyMethod::InKernel;
    QTest::newRow("tmpfs to disk") << "cross" << FileCopyMethod::SendFile;
    QTest::newRow("FIFO") << "fifo" << FileCopyMethod::ReadWrite;
}

void TestFileCopy::targetThatCannotGrow()
{
    QFETCH(QString, kind);
    QFETCH(FileCopyMethod, method);
    if (kind == QLatin1String("cross") && deviceOf(m_disk->path()) == deviceOf(m_shm->path()))
        QSKIP("the test's folder lies on the tmpfs itself");
    const qint64 limit = kChunk + 4096;
    const QByteArray bytes = randomBytes(int(3 * kChunk));
    const QString data = kind == QLatin1String("cross") ? shm("source.bin") : disk("source.bin");
    QVERIFY(writeBytes(data, bytes));
    const QString target = disk("target.bin");
    QStringList args { QStringLiteral("--fsize=%1").arg(limit),
        QCoreApplication::applicationFilePath(), QStringLiteral("--copy-child") };
    if (kind == QLatin1String("fifo")) {
        const QString fifo = disk("source.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        args << QStringLiteral("fifo") << fifo << target << data;
    } else {
        args << data << target;
    }
    const ChildResult r = runChild(QStringLiteral("prlimit"), args, 60000);
    QVERIFY2(r.started && r.exitCode == 0, r.standardError.constData());
    const QList<QByteArray> words = r.standardOutput.trimmed().split(' ');
    QCOMPARE(words.size(), 4);
    // The write that would pass the limit fails with the system's reason,
    // by the method that was copying, and nothing past the limit is there.
    QCOMPARE(words[0], QByteArray("failed"));
    QCOMPARE(words[1].toInt(), EFBIG);
    QCOMPARE(words[3], QByteArray(methodName(method)));
    QVERIFY2(words[2].toLongLong() <= limit, words[2].constData());
    QVERIFY(QFileInfo(target).size() <= limit);
    QCOMPARE(readBytes(target), bytes.left(int(QFileInfo(target).size())));
}

int main(int argc, char** argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--copy-child") == 0)
        return copyChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestFileCopy test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filecopy.moc"
