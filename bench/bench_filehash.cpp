// Hashes a 1 GiB random file (page cache warm) with getFileMD5 and with
// md5sum in the same run; prints both throughputs and their ratio.
#include "foundation/filehash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr qint64 kFileSize = qint64(1) << 30;

// Refills the whole 1 MiB block for each of the 1024 writes, as 262,144 32-bit values, so the
// uninitialised buffer never reaches the file. A short write counts as failure.
bool writeRandomFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 done = 0; done < kFileSize; done += block.size()) {
        QRandomGenerator::global()->fillRange(
            reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// The digest is the first 32 characters of the output, before the file name. It is upper-cased for
// the comparison with getFileMD5 in main. If the tool cannot start, the result is empty.
QString md5sum(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("md5sum"), { path });
    p.waitForFinished(-1);
    return QString::fromLatin1(p.readAllStandardOutput().left(32)).toUpper();
}

// The best of a few runs, in seconds.
template <typename F> double bestOf(int runs, F f)
{
    // Larger than any real run, so the first sample replaces it. The minimum is kept because other
    // load can only make a run slower.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("random.bin"));
    if (!dir.isValid() || !writeRandomFile(path)) {
        out << "cannot write the test file\n";
        return 1;
    }
    const QString expected = md5sum(path); // also warms the page cache
    QString ours;
    const double oursSeconds = bestOf(3, [&] { ours = getFileMD5(path); });
    // This time includes starting the md5sum process, which is small beside hashing 1 GiB.
    const double toolSeconds = bestOf(3, [&] { md5sum(path); });
    // Throughputs are printed only when both digests agree.
    if (ours != expected) {
        out << "digests differ: " << ours << " " << expected << "\n";
        return 1;
    }
    const double mib = double(kFileSize) / (1 << 20);
    out << "getFileMD5: " << QString::number(mib / oursSeconds, 'f', 0) << " MiB/s\n"
        << "md5sum:     " << QString::number(mib / toolSeconds, 'f', 0) << " MiB/s\n"
        << "ratio to md5sum: " << QString::number(toolSeconds / oursSeconds, 'f', 2)
        << " (target >= 0.80)\n";
    return 0;
}
