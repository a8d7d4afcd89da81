// zipfolder FOLDER ARCHIVE: packs with RZipFolder::compressFolder and exits 0
// on success, 1 on failure; the library's log lines go to stderr.
#include "foundation/rzipfolder.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    return RZipFolder::compressFolder(args.at(1), args.at(2)) ? 0 : 1;
}
