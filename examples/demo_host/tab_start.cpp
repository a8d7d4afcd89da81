// The first tab: the folders the library chose for the demo and a row of
// themed push buttons, one of which switches between the light and the dark
// theme.

#include "demoregistry.h"

#include "foundation/folders.h"
#include "foundation/rlogger.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Builds the page once, from the folder and log paths as they are at that moment, and lays a row
// of fixed-size buttons below them. The theme button is made ahead of the others because its click
// is connected, then joins the same list so that one loop sizes and places them all.
QWidget* makeStartTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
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
    // With the page as context the connection ends when the page does. DarkTheme gives way to
    // LightTheme, and any other current theme to DarkTheme.
    QObject::connect(themeButton, &QPushButton::clicked, page, [] {
        RAppTheme* theme = RAppTheme::instance();
        theme->setTheme(theme->currentTheme() == DarkTheme ? LightTheme : DarkTheme);
    });
    const QList<RPushButton*> row { themeButton,
        new RPushButton(QStringLiteral("Important"), ButtonStyle::Important),
        new RPushButton(QStringLiteral("Secondary"), ButtonStyle::Secondary),
        new RPushButton(QStringLiteral("Outline"), ButtonStyle::Outline),
        new RPushButton(QStringLiteral("Danger"), ButtonStyle::Danger) };
    for (RPushButton* button : row) {
        // At a DPI ratio of 1.5 each button is 180 x 51 pixels.
        button->setFixedSize(int(120 * DPIRatio()), int(34 * DPIRatio()));
        buttons->addWidget(button);
    }
    // Takes up the spare width, which keeps the buttons together at the start of the row.
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

DEMO_TAB({ 0, QStringLiteral("Start"), QStringLiteral("start"), makeStartTab, {} });

} // namespace
