// The demo host: starts up in the library's order, shows the folders the
// library chose for it and a row of themed push buttons (one switches
// between the light and dark themes), and shuts down in order.
//
//   demo_host [--screenshot=PATH] [--quit-after=MS]
//
// --screenshot saves the window to a PNG file once it is shown;
// --quit-after ends the program by itself after MS milliseconds.

#include "foundation/folders.h"
#include "foundation/rlogger.h"
#include "shell/rapplication.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QString option(const QStringList& arguments, const QString& name)
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString& arg : arguments) {
        if (arg.startsWith(prefix))
            return arg.mid(prefix.size());
    }
    return QString();
}

class FolderWindow : public QWidget
{
public:
    FolderWindow()
    {
        setWindowTitle(QStringLiteral("ReelKit demo host"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            new QLabel(QStringLiteral("Folders of %1").arg(QCoreApplication::applicationName())));
        auto* list = new QListWidget;
        list->addItem(QStringLiteral("Data:       ") + getAppDataFolder());
        list->addItem(QStringLiteral("Documents:  ") + getDocFolder());
        list->addItem(QStringLiteral("Logs:       ") + getAppDataFolder(QStringLiteral("logs")));
        list->addItem(QStringLiteral("Log file:   ") + RLogger::logFile);
        layout->addWidget(list);

        auto* buttons = new QHBoxLayout;
        auto* themeButton = new RPushButton(QStringLiteral("Switch theme"), ButtonStyle::Primary);
        connect(themeButton, &QPushButton::clicked, this, [] {
            RAppTheme* theme = RAppTheme::instance();
            if (theme->currentTheme() == ThemeType::DarkTheme)
                theme->setLightTheme();
            else
                theme->setDarkTheme();
        });
        const QList<RPushButton*> row { themeButton,
            new RPushButton(QStringLiteral("Important"), ButtonStyle::Important),
            new RPushButton(QStringLiteral("Secondary"), ButtonStyle::Secondary),
            new RPushButton(QStringLiteral("Outline"), ButtonStyle::Outline),
            new RPushButton(QStringLiteral("Danger"), ButtonStyle::Danger) };
        for (RPushButton* button : row) {
            button->setFixedSize(int(120 * DPIRatio()), int(34 * DPIRatio()));
            buttons->addWidget(button);
        }
        buttons->addStretch();
        layout->addLayout(buttons);

        applyWindowColors();
        connect(RAppTheme::instance(), &RAppTheme::themeChanged, this,
            &FolderWindow::applyWindowColors);
        resize(720, 260);
    }

private:
    void applyWindowColors()
    {
        const WindowColors colors = RAppTheme::instance()->mainWindowColors();
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, colors.background);
        palette.setColor(QPalette::WindowText, colors.text);
        setPalette(palette);
        setAutoFillBackground(true);
    }
};

} // namespace

int main(int argc, char** argv)
{
    PrepareApp();
    int code = 0;
    {
        RApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("ReelKitDemo"));
        app.loadLibary();
        app.setup_log(QStringLiteral("Default"));
        app.loadResource();

        FolderWindow window;
        window.show();
        app.start();

        const QStringList arguments = app.getArguments();
        const QString screenshot = option(arguments, QStringLiteral("--screenshot"));
        if (!screenshot.isEmpty()) {
            QTimer::singleShot(500, &window, [&window, screenshot] {
                const bool saved = window.grab().save(screenshot, "PNG");
                qInfo() << "Screenshot:" << screenshot << (saved ? "saved" : "failed");
            });
        }
        bool ok = false;
        const int quitAfter = option(arguments, QStringLiteral("--quit-after")).toInt(&ok);
        if (ok && quitAfter >= 0)
            QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::quit(); });

        code = app.exec();
        app.cleanResource();
    }
    ExitApp();
    return code;
}
