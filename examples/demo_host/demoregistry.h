#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The demo host's pages and pictures. Each tab and each shot lives in a file
// of its own and registers itself with DEMO_TAB or DEMO_SHOT, so that a new
// capability joins the demo without touching the others.

// One tab of the demo window.
struct DemoTab
{
    // Sorts the tabs (lower first); ties keep the link order.
    int order = 0;
    // The tab's title, and the file-name stem of its pictures.
    QString title;
    QString name;
    // Builds the tab's page; the window owns it.
    std::function<QWidget*()> make;
    // Whether the page is ready to be pictured (thumbnails loaded, a job
    // ended ...); empty means at once. The headless run waits for it.
    std::function<bool(QWidget*)> ready;
};

// One picture of a window the demo opens (a dialog, a pop-up ...), made in
// the dark and the light theme by --screenshots=DIR.
struct DemoShot
{
    QString name;
    // Builds the window in the current theme; the caller shows, pictures
    // and deletes it.
    std::function<QWidget*()> make;
};

QList<DemoTab>& demoTabs();
QList<DemoShot>& demoShots();

struct DemoTabRegistration
{
    explicit DemoTabRegistration(DemoTab tab);
};
struct DemoShotRegistration
{
    explicit DemoShotRegistration(DemoShot shot);
};

#define DEMO_CONCAT2(a, b) a##b
#define DEMO_CONCAT(a, b) DEMO_CONCAT2(a, b)
// DEMO_TAB({ order, "Title", "name", make, ready });
#define DEMO_TAB(...)                                                                              \
    static const DemoTabRegistration DEMO_CONCAT(demoTab_, __LINE__)(DemoTab __VA_ARGS__)
// DEMO_SHOT({ "name", make });
#define DEMO_SHOT(...)                                                                             \
    static const DemoShotRegistration DEMO_CONCAT(demoShot_, __LINE__)(DemoShot __VA_ARGS__)
