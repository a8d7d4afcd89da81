// A program of the family that hands over to a sub-program and ends:
//
//   subparent PROGRAM [ARGS...]
//
// Its main window starts PROGRAM with mode -1 (the window closes 200 ms
// later and the application ends with it), then it prints "PARENT DONE"
// and exits. What PROGRAM does afterwards is its own business.
#include "printline.h"
#include "shell/rapplication.h"
#include "shell/rbasemainwnd.h"

namespace {

class HostApp : public RApplication
{
public:
    using RApplication::RApplication;
    using RApplication::setMainWindow;
};

} // namespace

int main(int argc, char** argv)
{
    int code = 0;
    {
        HostApp app(argc, argv);
        app.loadLibary();
        const QStringList arguments = app.getArguments();
        if (arguments.size() < 2) {
            qWarning("usage: subparent PROGRAM [ARGS...]");
            return 2;
        }
        auto* window = new RBaseMainWnd(true, true, nullptr);
        app.setMainWindow(window);
        window->show();
        if (window->openSubProgram(arguments.at(1), arguments.mid(2), -1, nullptr) == 0)
            printLine(QStringLiteral("NOT STARTED"));
        code = app.exec();
        app.cleanResource();
    }
    printLine(QStringLiteral("PARENT DONE"));
    return code;
}
