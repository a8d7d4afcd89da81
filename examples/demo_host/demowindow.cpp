#include "demowindow.h"

#include "demoregistry.h"

#include "widgets/rapptheme.h"

#include <QDebug>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

DemoWindow::DemoWindow()
{
    setWindowTitle(QStringLiteral("ReelKit demo host"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    layout->addWidget(m_tabs);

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

    applyWindowColors();
    connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, &DemoWindow::applyWindowColors);
    resize(960, 640);
}

void DemoWindow::applyWindowColors()
{
    // The window and the tab bar in the theme's colours; the pages paint
    // their own controls.
    const WindowColors colors = RAppTheme::instance()->mainWindowColors();
    const bool dark = RAppTheme::instance()->currentTheme() == DarkTheme;
    QPalette palette = this->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Window, colors.background);
        palette.setColor(group, QPalette::WindowText, colors.text);
        palette.setColor(group, QPalette::Button,
            dark ? colors.background.lighter(130) : colors.background.darker(105));
        palette.setColor(group, QPalette::ButtonText, colors.text);
        palette.setColor(group, QPalette::Base, colors.background);
        palette.setColor(group, QPalette::Text, colors.text);
    }
    setPalette(palette);
    setAutoFillBackground(true);
}
