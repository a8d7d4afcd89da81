// Packs two trees with RZipFolder::compressFolder and with `zip -r -q` (both
// deflate level 6) in one run and prints the ratios of wall time and archive
// size; unpacking with decompressFolder is compared with `unzip -q`.
//   bench_rzipfolder [--small-only]
#include "foundation/rzipfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>

namespace {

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

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

void makeSmallFiles(const QString& root)
{
    QRandomGenerator random(1);
    for (int d = 0; d < 100; ++d) {
        const QString dir = root + QStringLiteral("/d%1").arg(d);
        QDir().mkpath(dir);
        for (int f = 0; f < 100; ++f)
            writeFile(dir + QStringLiteral("/f%1.txt").arg(f), textChunk(random, 6800));
    }
}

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
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), chunk / 4);
        randomFile.write(bytes);
        textFile.write(textChunk(random, chunk));
    }
}

qint64 runTool(const QString& program, const QStringList& args, const QString& workDir)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return timer.elapsed();
}

void measure(const char* label, const QString& tree, const QString& work, bool unpack)
{
    const QString ours = work + "/ours.zip";
    const QString theirs = work + "/theirs.zip";
    QFile::remove(ours);
    QFile::remove(theirs);

    // Warm the page cache the same way for both.
    runTool("zip", { "-r", "-q", "-6", theirs, "." }, tree);
    QFile::remove(theirs);

    QElapsedTimer timer;
    timer.start();
    if (!RZipFolder::compressFolder(tree, ours))
        qFatal("compressFolder failed");
    const qint64 oursMs = timer.elapsed();
    const qint64 theirsMs = runTool("zip", { "-r", "-q", "-6", theirs, "." }, tree);
    const double sizeRatio = double(QFileInfo(ours).size()) / double(QFileInfo(theirs).size());
    std::printf("%s: compressFolder %lld ms, zip -r %lld ms, time ratio %.2f; size ratio %.3f\n",
        label, qlonglong(oursMs), qlonglong(theirsMs), double(oursMs) / qMax<qint64>(1, theirsMs),
        sizeRatio);

    if (unpack) {
        timer.restart();
        if (!RZipFolder::decompressFolder(theirs, work + "/out-ours"))
            qFatal("decompressFolder failed");
        const qint64 unOurs = timer.elapsed();
        QDir().mkpath(work + "/out-theirs");
        const qint64 unTheirs
            = runTool("unzip", { "-q", theirs, "-d", work + "/out-theirs" }, work);
        std::printf("%s: decompressFolder %lld ms, unzip -q %lld ms, time ratio %.2f\n", label,
            qlonglong(unOurs), qlonglong(unTheirs), double(unOurs) / qMax<qint64>(1, unTheirs));
        QDir(work + "/out-ours").removeRecursively();
        QDir(work + "/out-theirs").removeRecursively();
    }
    QFile::remove(ours);
    QFile::remove(theirs);
    std::fflush(stdout);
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

    const QString small = work.path() + "/small";
    makeSmallFiles(small);
    measure("10000 small text files (68 MB)", small, work.path(), true);
    QDir(small).removeRecursively();

    if (!smallOnly) {
        const QString large = work.path() + "/large";
        makeLargeFiles(large);
        measure("two 256 MB files (random, text)", large, work.path(), true);
    }
    return 0;
}
