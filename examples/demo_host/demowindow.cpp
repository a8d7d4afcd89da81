#include "demowindow.h"

#include "demoregistry.h"

#include "shell/rtitlebar.h"
#include "widgets/controls/rmenu.h"
#include "widgets/rapptheme.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

DemoWindow::DemoWindow()
    : RBaseMainWnd(true, false, nullptr)
{
    m_pageName = QStringLiteral("DemoHost");
    setWindowTitle(QStringLiteral("ReelKit demo host"));
    getTitleBar()->setIcon(QPixmap(QStringLiteral(":/Skin/project.svg")));
    m_tabs = new QTabWidget;
    setContentPanel(m_tabs);

    QList<DemoTab> tabs = demoTabs();
    std::stable_sort(tabs.begin(), tabs.end(),
        [](const DemoTab& a, const DemoTab& b) { return a.order < b.order; });
    for (const DemoTab& tab : qAsConst(tabs)) {
        QWidget* page = tab.make();
        page->setObjectName(tab.name);
        // The page's background comes from the demo's sheet, which follows
        // the theme: a palette would be put back by the application sheet,
        // which is set again on every theme switch.
        page->setProperty("demoPage", true);
        page->setAttribute(Qt::WA_StyledBackground);
        m_tabs->addTab(page, tab.title);
    }
    qInfo() << "Demo tabs:" << m_tabs->count();

    buildProgramMenu();
    createStatusBar();
    show_statusbar_message(QStringLiteral("Drag the window by its edges to resize it"), 0);
    set_can_resize(true);

    applyWindowColors();
    connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, [this] {
        applyTheme();
        applyWindowColors();
    });
    setWindowsSizeEx(960, 640, false);
}

void DemoWindow::buildProgramMenu()
{
    auto* menu = new RMenu(QStringLiteral("Program"), getTitleBar());
    menu->addAction(QStringLiteral("Run a sub-program"), this, [this] { runSubProgram(); });
    menu->addAction(QStringLiteral("Send log"), this, [this] { sendLog(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Crash the program"), this, [this] { crash(); });
    getTitleBar()->getMainMenuBar()->addMenu(menu);
    getTitleBar()->setMenuBarVisible(true);
}

// Another demo host, for three seconds, while this window steps aside.
void DemoWindow::runSubProgram()
{
    const int pid = openSubProgram(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--quit-after=3000") }, 0,
        [this] { show_statusbar_message(QStringLiteral("The sub-program has ended"), 5000); });
    qInfo() << "Demo sub-program:" << pid;
}

// A write to address 0x10: the crash filter writes a dump and the report and
// starts the demo again with "--crash", which shows the crash message.
void DemoWindow::crash()
{
    qWarning() << "Demo: crashing on purpose";
    volatile int* volatile target = reinterpret_cast<volatile int*>(quintptr(0x10));
    *target = 1;
}

void DemoWindow::applyWindowColors()
{
    // The tab bar in the theme's colours; the pages paint their own controls.
    const WindowColors colors = RAppTheme::instance()->mainWindowColors();
    const bool dark = RAppTheme::instance()->currentTheme() == DarkTheme;
    QPalette palette = m_tabs->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Window, colors.background);
        palette.setColor(group, QPalette::WindowText, colors.text);
        palette.setColor(group, QPalette::Button,
            dark ? colors.background.lighter(130) : colors.background.darker(105));
        palette.setColor(group, QPalette::ButtonText, colors.text);
        palette.setColor(group, QPalette::Base, colors.background);
        palette.setColor(group, QPalette::Text, colors.text);
    }
    m_tabs->setPalette(palette);
    m_tabs->setAutoFillBackground(true);
    if (statusBar())
        statusBar()->setStyleSheet(QStringLiteral("QStatusBar { background: %1; color: %2; }")
                                       .arg(colors.background.name(), colors.text.name()));
}
