// Copies a 1 GiB random file on one disk with copyFileWithSmart and with cp,
// in turns, 5 times each in one run; prints both times (median [min-max])
// and the ratio of the medians. Dirty pages are written out (untimed) before
// each copy, so neither pays for the other's writes.
#include "foundation/fileutils.h"

#include "support/benchfiles.h"
#include "support/benchstats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

constexpr qint64 kFileSize = qint64(1) << 30;
constexpr int kReps = 5;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    if (!dir.isValid() || !writeRandomFile(source, kFileSize)) {
        benchPrint("cannot write the test file");
        return 1;
    }
    const QString smart = dir.filePath(QStringLiteral("smart.bin"));
    const QString copied = dir.filePath(QStringLiteral("cp.bin"));
    bool ok = true;
    bool checked = false;
    auto ours = [&] {
        QFile::remove(smart);
        ::sync();
        QElapsedTimer t;
        t.start();
        const bool copiedOk = copyFileWithSmart(source, smart);
        const double seconds = t.nsecsElapsed() / 1e9;
        if (!checked) {
            checked = true;
            ok = copiedOk && QProcess::execute(QStringLiteral("cmp"), { source, smart }) == 0;
        }
        return copiedOk ? seconds : -1.0;
    };
    auto theirs = [&] {
        QFile::remove(copied);
        ::sync();
        QElapsedTimer t;
        t.start();
        const int code = QProcess::execute(QStringLiteral("cp"), { source, copied });
        return code == 0 ? t.nsecsElapsed() / 1e9 : -1.0;
    };
    ours(); // warms the source's pages and the code for both
    const BenchPair runs = benchInTurns(kReps, ours, theirs);
    const BenchStats a = benchStats(runs.ours);
    const BenchStats b = benchStats(runs.theirs);
    benchPrint(QString("1 GiB on one disk, %1 runs each, median [min-max]").arg(kReps));
    benchPrint("copyFileWithSmart: " + benchShow(a) + " s" + (ok ? "" : " (FAILED)"));
    benchPrint("cp:                " + benchShow(b) + " s");
    benchPrint(QString("time ratio to cp:  %1").arg(a.median / b.median, 0, 'f', 2));
    QFile::remove(smart);
    QFile::remove(copied);
    return ok ? 0 : 1;
}
