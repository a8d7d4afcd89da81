// Copies a 1 GiB random file with copyFileWithSmart and with cp in the same
// run; prints both times and their ratio (a report, no target).
#include "foundation/fileutils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr qint64 kFileSize = qint64(1) << 30;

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    if (!dir.isValid() || !writeRandomFile(source)) {
        out << "cannot write the test file\n";
        return 1;
    }
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("cp"), { source, dir.filePath(QStringLiteral("warm.bin")) });
    QFile::remove(dir.filePath(QStringLiteral("warm.bin")));

    t.restart();
    const bool ok = copyFileWithSmart(source, dir.filePath(QStringLiteral("smart.bin")));
    const double smart = t.nsecsElapsed() / 1e9;
    t.restart();
    QProcess::execute(QStringLiteral("cp"), { source, dir.filePath(QStringLiteral("cp.bin")) });
    const double cp = t.nsecsElapsed() / 1e9;
    const bool same = QProcess::execute(QStringLiteral("cmp"),
                          { source, dir.filePath(QStringLiteral("smart.bin")) })
        == 0;
    out << "copyFileWithSmart: " << QString::number(smart, 'f', 2) << " s"
        << (ok && same ? "" : " (FAILED)") << "\ncp:                " << QString::number(cp, 'f', 2)
        << " s"
        << "\ntime ratio to cp:  " << QString::number(smart / cp, 'f', 2) << "\n";
    return ok && same ? 0 : 1;
}
