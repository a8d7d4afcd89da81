// A download process killed with SIGKILL at different moments, then run
// again: it resumes from the index, starts afresh, or checks the digest.
#include "childprogram.h"
#include "nginxserver.h"
#include "systemtool.h"
#include "waitfor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One entry of the index. `begin` and `end` are inclusive byte offsets, and `capacity` counts the
// bytes already held from `begin` on, so the next byte wanted is `begin + capacity`. An unranged
// slice has an `end` of -1.
struct IndexedSlice
{
    qint64 begin;
    qint64 end;
    qint64 capacity;
};

// Returns an empty list when the file can't be opened or holds no slices, so callers compare the
// size before they index into the list.
QList<IndexedSlice> readIndex(const QString& path)
{
    QFile file(path);
    QList<IndexedSlice> slices;
    if (!file.open(QIODevice::ReadOnly))
        return slices;
    // The JSON text starts at byte 29; with the bytes before it left in, parsing would fail and
    // give an empty object.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll().mid(29)).object();
    for (const QJsonValue& v : object.value("slices").toArray()) {
        const QJsonObject s = v.toObject();
        // Going through QVariant gives 64-bit values, and a missing key becomes 0.
        slices.append(
            { s.value("begin").toVariant().toLongLong(), s.value("end").toVariant().toLongLong(),
                s.value("capacity").toVariant().toLongLong() });
    }
    return slices;
}

// The ranges a run asked for, from its "[skein] CURLOPT_RANGE: a-b." lines.
QStringList requestedRanges(const QByteArray& output)
{
    QStringList ranges;
    const QRegularExpression line("\\[skein\\] CURLOPT_RANGE: (\\d+-\\d+)\\.");
    auto it = line.globalMatch(QString::fromUtf8(output));
    while (it.hasNext())
        ranges << it.next().captured(1);
    // Sorted as text, because parallel connections may log their ranges in a different order from
    // run to run. Expected lists must be sorted the same way before comparing.
    ranges.sort();
    return ranges;
}

} // namespace

class TestSkeinKill : public QObject
{
    Q_OBJECT

    NginxServer m_nginx;
    // Shared by all tests, so each uses a file name of its own; otherwise an index left by one
    // could be resumed by another.
    QTemporaryDir m_dir;

    // Starts skein_get and kills it once `until` holds for its output so far.
    QByteArray runAndKill(
        const QStringList& arguments, std::function<bool(const QByteArray&)> until)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(testProgramPath("skein_get"), arguments);
        if (!process.waitForStarted())
            return QByteArray();
        QByteArray output;
        // The wait also ends when the process exits by itself, so a non-empty result alone doesn't
        // prove that the kill interrupted anything. Callers check the files or the output for
        // that.
        const bool reached = waitFor(
            [&] {
                output += process.readAllStandardOutput();
                return until(output) || process.state() == QProcess::NotRunning;
            },
            60000);
        process.kill(); // SIGKILL
        // Once the process is gone its files no longer change and the rest of its output can be
        // read.
        process.waitForFinished(10000);
        output += process.readAllStandardOutput();
        return reached ? output : QByteArray();
    }

    ChildResult finish(const QStringList& arguments)
    {
        return runChild(testProgramPath("skein_get"), arguments, 120000);
    }

    // A failing check returns from this helper only; the calling test goes on with its next line.
    void verifyDone(const QString& source, const QString& path, const ChildResult& r)
    {
        QVERIFY2(r.exitCode == 0, r.standardOutput.right(2000).constData());
        QCOMPARE(sha256sumOf(path), sha256sumOf(source));
        QVERIFY(!QFile::exists(path + ".skein"));
        QVERIFY(!QFile::exists(path + ".pffindex"));
    }

private slots:
    void initTestCase();
    void afterTheFirstIndex();
    void beforeAnyIndex();
    void unrangedAfterTheFirstIndex();
    void duringTheDigest();
};

void TestSkeinKill::initTestCase()
{
    NginxServer::Options options;
    options.slowRate = "1m";
    QString error;
    QVERIFY2(m_nginx.start(&error, options), qPrintable(error));
    QVERIFY(m_dir.isValid());
}

void TestSkeinKill::afterTheFirstIndex()
{
    // 8 MiB slices at 1 MiB/s per connection (nginx sends the first 2 MiB
    // of a request at once): the first index is written ten seconds in.
    const QString name = "indexed.bin";
    // 41943040 bytes in slices of 8388608 make the five slices checked below.
    m_nginx.writeFile(name, 40 << 20);
    const QString path = m_dir.filePath(name);
    const QString url = m_nginx.url("/slow/" + name);
    const QByteArray first = runAndKill({ url, path, "--threads", "2", "--policy", "1", "8388608" },
        [&](const QByteArray&) { return QFile::exists(path + ".pffindex"); });
    QVERIFY(!first.isEmpty());
    const QList<IndexedSlice> slices = readIndex(path + ".pffindex");
    QCOMPARE(slices.size(), 5);
    QStringList expected;
    qint64 kept = 0;
    for (const IndexedSlice& s : slices) {
        kept += s.capacity;
        // A full slice must not be asked for again. With begin 8388608, end 16777215 and capacity
        // 2097152, the slice is partial and the range expected is 10485760-16777215.
        if (s.capacity < s.end - s.begin + 1)
            expected << QString("%1-%2").arg(s.begin + s.capacity).arg(s.end);
    }
    expected.sort();
    // With nothing kept, the expected ranges would be those of a fresh download and prove no
    // resume.
    QVERIFY2(kept > 0, "the index holds no bytes");
    const ChildResult again = finish({ url, path, "--threads", "5", "--policy", "1", "8388608" });
    QCOMPARE(requestedRanges(again.standardOutput), expected);
    verifyDone(m_nginx.filesDir() + "/" + name, path, again);
}

void TestSkeinKill::beforeAnyIndex()
{
    const QString name = "early.bin";
    m_nginx.writeFile(name, 12 << 20);
    const QString path = m_dir.filePath(name);
    const QString url = m_nginx.url("/slow/" + name);
    const QStringList args { url, path, "--policy", "1", "4194304" };
    // Waits for a progress line with a non-zero count, so that data has arrived, yet kills before
    // an index exists.
    const QByteArray first
        = runAndKill(args + QStringList { "--threads", "1" }, [](const QByteArray& out) {
              return QRegularExpression("progress 12582912 [1-9]")
                  .match(QString::fromUtf8(out))
                  .hasMatch();
          });
    QVERIFY(!first.isEmpty());
    QVERIFY(!QFile::exists(path + ".pffindex"));
    QVERIFY(QFile::exists(path + ".skein"));
    const ChildResult again = finish(args + QStringList { "--threads", "3" });
    QStringList fresh;
    // Without an index the leftover temp file counts for nothing: 0-4194303, 4194304-8388607 and
    // 8388608-12582911 are all fetched again.
    for (int i = 0; i < 3; ++i)
        fresh << QString("%1-%2").arg(i * 4194304).arg((i + 1) * 4194304 - 1);
    fresh.sort();
    QCOMPARE(requestedRanges(again.standardOutput), fresh);
    verifyDone(m_nginx.filesDir() + "/" + name, path, again);
}

void TestSkeinKill::unrangedAfterTheFirstIndex()
{
    // A server without ranges: the index holds the one unranged slice,
    // and the next run, refused a resume, fetches the file from byte 0.
    const QString name = "unranged.bin";
    m_nginx.writeFile(name, 16 << 20);
    const QString path = m_dir.filePath(name);
    const QString url = m_nginx.url("/norange/" + name);
    // The speed limit stretches 16 MiB over about 16 seconds, leaving time to kill the run after
    // its index appears.
    const QByteArray first = runAndKill({ url, path, "--max-speed", "1048576" },
        [&](const QByteArray&) { return QFile::exists(path + ".pffindex"); });
    QVERIFY(!first.isEmpty());
    const QList<IndexedSlice> slices = readIndex(path + ".pffindex");
    QCOMPARE(slices.size(), 1);
    QCOMPARE(slices[0].end, qint64(-1));
    QVERIFY(slices[0].capacity > 0);
    const ChildResult again = finish({ url, path });
    QVERIFY(again.standardOutput.contains(
        QString("[skein] CURLOPT_RESUME_FROM_LARGE: %1.\n").arg(slices[0].capacity).toUtf8()));
    QVERIFY(again.standardOutput.contains("[skein] CURLOPT_RESUME_FROM_LARGE: 0.\n"));
    verifyDone(m_nginx.filesDir() + "/" + name, path, again);
    QCOMPARE(QFileInfo(path).size(), qint64(16 << 20));
}

void TestSkeinKill::duringTheDigest()
{
    const QString name = "digest.bin";
    // A large file keeps the digest running long enough for the kill to land inside it.
    const QString source = m_nginx.writeFile(name, 256 << 20);
    const QString path = m_dir.filePath(name);
    const QString url = m_nginx.url("/plain/" + name);
    const QStringList args { url, path, "--threads", "4", "--hash", "3",
        QString(sha256sumOf(source)) };
    const QByteArray first = runAndKill(args, [](const QByteArray& out) {
        return out.contains("[skein] Start calculate temp file hash.\n");
    });
    QVERIFY(!first.isEmpty());
    // No result was printed, so the first run was cut off before it could report an outcome.
    QVERIFY(!first.contains("result "));
    QVERIFY(QFile::exists(path + ".pffindex"));
    const ChildResult again = finish(args);
    QVERIFY(again.standardOutput.contains("[skein] All of slices been downloaded.\n"));
    QVERIFY(
        again.standardOutput.contains("[skein] Temp file hash: " + sha256sumOf(source) + ".\n"));
    // No range is requested again: the second run finds every slice complete and only repeats the
    // digest.
    QVERIFY(requestedRanges(again.standardOutput).isEmpty());
    verifyDone(source, path, again);
}

QTEST_GUILESS_MAIN(TestSkeinKill)
#include "tst_kill.moc"
