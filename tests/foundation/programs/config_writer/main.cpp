// Writes keys into a config store, for the tests that share one file between
// processes: config_writer APP_NAME DB_NAME WRITER_ID ROUNDS
// Each round sets the shared key "shared" and the writer's own key
// "<id>_<round>". Prints "done" at the end.
#include "foundation/rappconfig.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        QTextStream(stderr) << "usage: config_writer APP_NAME DB_NAME WRITER_ID ROUNDS\n";
        return 2;
    }
    QCoreApplication::setApplicationName(args.at(1));
    RAppConfig config(args.at(2));
    const QString id = args.at(3);
    const int rounds = args.at(4).toInt();
    for (int round = 0; round < rounds; ++round) {
        config.config_set_string(
            QStringLiteral("shared"), QStringLiteral("%1-%2").arg(id).arg(round));
        config.config_set_int(QStringLiteral("%1_%2").arg(id).arg(round), round);
    }
    QTextStream(stdout) << "done\n";
    return 0;
}
