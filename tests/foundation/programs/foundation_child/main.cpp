// Runs one library call in a process of its own, for cases a test cannot set
// up inside itself: a file size limit, another user, no GUI application.
//   foundation_child save PATH BYTES    SaveFile of BYTES "x" characters
//   foundation_child read PATH          ReadFileX, the text on stdout
//   foundation_child lines PATH         ReadFileLines, the line count on stdout
//   foundation_child md5 PATH           getFileMD5 on stdout
//   foundation_child copy SRC DST       copyFileToPath with overwrite, true or false
//   foundation_child smartcopy SRC DST  copyFileWithSmart, true or false on stdout
//   foundation_child opengl             canCreateOpenGLContext without a GUI
#include "foundation/filehash.h"
#include "foundation/fileutils.h"
#include "foundation/rhostosinfo.h"
#include "foundation/textfiles.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>

int main(int argc, char** argv)
{
    // A size limit must show as a failed write, not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    const QString command = args.value(0);
    if (command == QLatin1String("save") && args.size() == 3) {
        QString error;
        const bool ok = SaveFile(QString(args[2].toInt(), QLatin1Char('x')), args[1], error);
        out << (ok ? "true" : "false") << "|" << error << "\n";
        return ok ? 0 : 1;
    }
    if (command == QLatin1String("read") && args.size() == 2) {
        out << ReadFileX(args[1]);
        return 0;
    }
    if (command == QLatin1String("lines") && args.size() == 2) {
        QStringList lines;
        ReadFileLines(args[1], lines, false);
        out << lines.size();
        return 0;
    }
    if (command == QLatin1String("md5") && args.size() == 2) {
        out << getFileMD5(args[1]);
        return 0;
    }
    if (command == QLatin1String("copy") && args.size() == 3) {
        out << (copyFileToPath(args[1], args[2], true) ? "true" : "false");
        return 0;
    }
    if (command == QLatin1String("smartcopy") && args.size() == 3) {
        out << (copyFileWithSmart(args[1], args[2]) ? "true" : "false");
        return 0;
    }
    if (command == QLatin1String("opengl")) {
        QString message;
        const bool ok = RHostOsInfo::canCreateOpenGLContext(&message);
        out << (ok ? "true" : "false") << "|" << message << "\n";
        return 0;
    }
    return 2;
}
