// Drives a settings store from its own process, for the tests that need a
// seeded application folder or several writers:
//   settings_tool APP_NAME get KEY...       load, print each value (or <absent>)
//   settings_tool APP_NAME roundtrip KEY    load, print the value, save
//   settings_tool APP_NAME save ID ROUNDS   without loading, save the keys
//                                           w<ID>_k0..k4 once per round
#include "foundation/rsettings.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        QTextStream(stderr) << "usage: settings_tool APP_NAME get|roundtrip|save ...\n";
        return 2;
    }
    QCoreApplication::setApplicationName(args.at(1));
    const QString command = args.at(2);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    RSettings settings;
    if (command == QLatin1String("get") || command == QLatin1String("roundtrip")) {
        settings.loadConfig(QString());
        for (const QString& key : args.mid(3))
            out << settings.get_value(key, QStringLiteral("<absent>")) << '\n';
        if (command == QLatin1String("roundtrip"))
            settings.saveConfig();
        return 0;
    }
    if (command == QLatin1String("save") && args.size() == 5) {
        const QString id = args.at(3);
        const int rounds = args.at(4).toInt();
        for (int round = 0; round < rounds; ++round) {
            for (int k = 0; k < 5; ++k)
                settings.save_value(QStringLiteral("w%1_k%2").arg(id).arg(k),
                    QStringLiteral("r%1").arg(round), false);
            settings.saveConfig();
        }
        out << "done\n";
        return 0;
    }
    QTextStream(stderr) << "unknown command\n";
    return 2;
}
