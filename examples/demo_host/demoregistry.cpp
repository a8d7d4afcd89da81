/*
 * Keeps tabs and shots in function-local statics, built on first use, so registrations work in any
 * initialisation order.
 */
#include "demoregistry.h"

QList<DemoTab>& demoTabs()
{
    static QList<DemoTab> tabs;
    return tabs;
}

QList<DemoShot>& demoShots()
{
    static QList<DemoShot> shots;
    return shots;
}

DemoTabRegistration::DemoTabRegistration(DemoTab tab)
{
    demoTabs().append(std::move(tab));
}

DemoShotRegistration::DemoShotRegistration(DemoShot shot)
{
    demoShots().append(std::move(shot));
}
