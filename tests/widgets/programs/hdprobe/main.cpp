// Reports (and optionally changes) the HD-scale switch as a fresh process
// sees it: "read" prints the flag and the scale factors; "set 0|1 [name]"
// prints the flag, writes the switch under the given application name and
// prints the flag again; "prepare" runs the start-up preparation first and
// prints whether it turned on Qt's high-DPI scaling.
#include "shell/rapplication.h"
#include "widgets/uiscale.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("read");
    const bool prepare = mode == QLatin1String("prepare");
    if (prepare)
        PrepareApp();
    const bool highDpi = QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    if (prepare)
        out << "highdpi=" << int(highDpi) << "\n";
    if (mode == QLatin1String("set") && argc > 2) {
        if (argc > 3)
            QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[3]));
        out << "before=" << int(isHDScale()) << "\n";
        setHDScale(QByteArray(argv[2]) == "1");
        out << "after=" << int(isHDScale()) << "\n";
        return 0;
    }
    out << "hd=" << int(isHDScale()) << "\n";
    out << "dpi=" << QString::number(DPIRatio(), 'g', 17) << "\n";
    out << "dpix=" << QString::number(DPIRatioX(), 'g', 17) << "\n";
    out << "ratio=" << QString::number(Ratio(), 'g', 17) << "\n";
    return 0;
}
