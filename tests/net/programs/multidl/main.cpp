// Runs RMultiDownload in a process of its own, for the cases a test cannot
// run inside itself: the process-wide name counter, and a file size limit
// (prlimit --fsize) that would hit the test too.
//
//   multidl --url URL --parts N --folder DIR [--override] [--repeat R]
//
// Prints per download "TARGET <path>", then "START", "ERROR <text>",
// "FINISHED", "END" as the signals come.
#include "net/rmultidownload.h"
#include "printline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // Past the size limit a write fails with EFBIG instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ "url", "URL", "url" });
    parser.addOption({ "parts", "parts", "n", "1" });
    parser.addOption({ "folder", "download folder", "dir" });
    parser.addOption({ "override", "replace an existing target" });
    parser.addOption({ "repeat", "downloads in a row", "r", "1" });
    parser.process(app);

    const int repeat = parser.value("repeat").toInt();
    for (int i = 0; i < repeat; ++i) {
        RMultiDownload downloader;
        downloader.set_download_folder(parser.value("folder"));
        downloader.set_override_file(parser.isSet("override"));
        QEventLoop loop;
        bool started = false;
        QObject::connect(&downloader, &RMultiDownload::signalStart, [&] {
            started = true;
            printLine("START");
        });
        QObject::connect(&downloader, &RMultiDownload::signalError,
            [&](const QString& error) { printLine("ERROR " + error); });
        QObject::connect(
            &downloader, &RMultiDownload::signalFinished, [] { printLine("FINISHED"); });
        QObject::connect(&downloader, &RMultiDownload::signalEnd, [&] {
            printLine("END");
            // Late signals would show up in the output before we leave.
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
        });
        downloader.download(parser.value("url"), parser.value("parts").toInt());
        printLine("TARGET " + downloader.get_download_fileName());
        if (started)
            loop.exec();
    }
    return 0;
}
