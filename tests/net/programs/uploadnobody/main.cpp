// Uploads "no file" to the URL given: the request must carry an empty body
// and never read this process's stdin.
#include "net/rcurlnet.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    RCurlNet::globalInit();
    const int code = RCurlNet::upload_file(QString::fromLocal8Bit(argv[1]), QString());
    QTextStream(stdout) << code << '\n';
    RCurlNet::globalClean();
    return 0;
}
