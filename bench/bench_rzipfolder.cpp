// Packs two trees with RZipFolder::compressFolder and with `zip -r -q` (both
// deflate level 6), in turns in one run, and prints the times (median
// [min-max]), the ratio of the medians and the ratio of archive sizes;
// unpacking zip's archive with decompressFolder is compared with `unzip -q`
// the same way. Our archive is checked with `unzip -t` and our unpacked tree
// against unzip's.
//   bench_rzipfolder [--small-only]
#include "foundation/rzipfolder.h"

#include "support/benchstats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

// Strings random words together until size is reached, then cuts the last one. For size 10,
// "timeline " (9 bytes) and "render " make 16, truncated to 10. The longest word has 9 bytes, so
// the overshoot is at most 8 and the 16 spare bytes avoid a reallocation.
QByteArray textChunk(QRandomGenerator& random, int size)
{
    static const char* words[] = { "frame ", "clip ", "render ", "timeline ", "audio ", "track ",
        "export ", "scene ", "cut ", "fade ", "\n", "0.25 ", "1080 " };
    QByteArray out;
    out.reserve(size + 16);
    while (out.size() < size)
        out += words[random.bounded(int(sizeof(words) / sizeof(words[0])))];
    out.truncate(size);
    return out;
}

// qFatal ends the program, so a tree with a missing or short file is not measured.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

void makeSmallFiles(const QString& root)
{
    // The fixed seed gives the same tree on each run of the program. 100 folders of 100 files at
    // 6800 bytes make the 68 MB of the label.
    QRandomGenerator random(1);
    for (int d = 0; d < 100; ++d) {
        const QString dir = root + QStringLiteral("/d%1").arg(d);
        QDir().mkpath(dir);
        for (int f = 0; f < 100; ++f)
            writeFile(dir + QStringLiteral("/f%1.txt").arg(f), textChunk(random, 6800));
    }
}

// Writes 16 chunks of 16 MiB to each file, 256 MiB apiece: random bytes that deflate can hardly
// shrink beside text that it shrinks well.
void makeLargeFiles(const QString& root)
{
    QDir().mkpath(root);
    QRandomGenerator random(2);
    const int chunk = 16 * 1024 * 1024;
    QFile randomFile(root + "/random.bin");
    QFile textFile(root + "/text.txt");
    if (!randomFile.open(QIODevice::WriteOnly) || !textFile.open(QIODevice::WriteOnly))
        qFatal("cannot write the large files");
    QByteArray bytes(chunk, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i) {
        // fillRange counts 32-bit words, hence a quarter of the byte count.
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), chunk / 4);
        randomFile.write(bytes);
        textFile.write(textChunk(random, chunk));
    }
}

// Returns the exit code, or -1 when the program did not start or crashed, so a comparison with 0
// covers these cases too.
int runTool(const QString& program, const QStringList& args, const QString& workDir)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForFinished(-1))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The time includes launching the tool, which the library calls on our side do not need.
double timedTool(const QString& program, const QStringList& args, const QString& workDir)
{
    QElapsedTimer timer;
    timer.start();
    if (runTool(program, args, workDir) != 0)
        qFatal("%s failed", qPrintable(program));
    return timer.nsecsElapsed() / 1e6;
}

void measure(const char* label, const QString& tree, const QString& work, int reps)
{
    const QString ours = work + "/ours.zip";
    const QString theirs = work + "/theirs.zip";
    // Warm the page cache the same way for both.
    QFile::remove(theirs);
    // Run inside the tree with "." so the archive holds paths relative to its root. zip adds to an
    // archive that exists, which is why theirs is removed beforehand here and in each round.
    timedTool("zip", { "-r", "-q", "-6", theirs, "." }, tree);

    const BenchPair pack = benchInTurns(
        reps,
        [&] {
            QFile::remove(ours);
            QElapsedTimer timer;
            timer.start();
            if (!RZipFolder::compressFolder(tree, ours))
                qFatal("compressFolder failed");
            return timer.nsecsElapsed() / 1e6;
        },
        [&] {
            QFile::remove(theirs);
            return timedTool("zip", { "-r", "-q", "-6", theirs, "." }, tree);
        });
    // Apart from its size, ours is not read after this check. Both unpackers read theirs, left by
    // the last packing round, so they work on identical bytes.
    const bool archiveOk = runTool("unzip", { "-t", "-q", ours }, work) == 0;
    const double sizeRatio = double(QFileInfo(ours).size()) / double(QFileInfo(theirs).size());
    const BenchStats a = benchStats(pack.ours);
    const BenchStats b = benchStats(pack.theirs);
    benchPrint(QString("%1: compressFolder %2 ms, zip -r %3 ms, time ratio %4; size ratio %5%6")
                   .arg(label, benchShow(a, 0), benchShow(b, 0))
                   .arg(a.median / b.median, 0, 'f', 2)
                   .arg(sizeRatio, 0, 'f', 3)
                   .arg(archiveOk ? "" : " (unzip -t FAILED)"));

    const QString outOurs = work + "/out-ours";
    const QString outTheirs = work + "/out-theirs";
    const BenchPair unpack = benchInTurns(
        reps,
        [&] {
            // The old tree is deleted before the timer starts. The folder then does not exist, so
            // decompressFolder has to create it within its timed span, while unzip gets it ready
            // made.
            QDir(outOurs).removeRecursively();
            QElapsedTimer timer;
            timer.start();
            if (!RZipFolder::decompressFolder(theirs, outOurs))
                qFatal("decompressFolder failed");
            return timer.nsecsElapsed() / 1e6;
        },
        [&] {
            QDir(outTheirs).removeRecursively();
            QDir().mkpath(outTheirs);
            return timedTool("unzip", { "-q", theirs, "-d", outTheirs }, work);
        });
    // diff returns 0 for equal trees; differences and a failed diff both give the note.
    const bool sameTree = runTool("diff", { "-r", "-q", outOurs, outTheirs }, work) == 0;
    const BenchStats c = benchStats(unpack.ours);
    const BenchStats d = benchStats(unpack.theirs);
    benchPrint(QString("%1: decompressFolder %2 ms, unzip -q %3 ms, time ratio %4%5")
                   .arg(label, benchShow(c, 0), benchShow(d, 0))
                   .arg(c.median / d.median, 0, 'f', 2)
                   .arg(sameTree ? "" : " (trees DIFFER)"));
    QDir(outOurs).removeRecursively();
    QDir(outTheirs).removeRecursively();
    QFile::remove(ours);
    QFile::remove(theirs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool smallOnly = app.arguments().contains("--small-only");
    QTemporaryDir work;
    if (!work.isValid())
        qFatal("no temporary folder");
    // The log lines of compressFolder would only add noise to the figures.
    qSetMessagePattern("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}");

    benchPrint("median [min-max] of 5 runs each (one run for the large files), in turns");
    const QString small = work.path() + "/small";
    makeSmallFiles(small);
    measure("10000 small text files (68 MB)", small, work.path(), 5);
    // Gives the space back before the 512 MiB of large files are written.
    QDir(small).removeRecursively();

    if (!smallOnly) {
        const QString large = work.path() + "/large";
        makeLargeFiles(large);
        // One run, so median, min and max are the same value.
        measure("two 256 MB files (random, text)", large, work.path(), 1);
    }
    return 0;
}
