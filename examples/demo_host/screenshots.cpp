/*
 * Takes the demo's pictures in the dark and the light theme and writes them as PNG files. One path
 * walks the tabs of the live window, the other builds each registered window anew, shows it, grabs
 * it and deletes it. Both run on the GUI thread and turn the event loop by hand between steps, so
 * that layout, painting and loading can go on. They switch the application-wide theme and put the
 * earlier one back at the end.
 */
#include "screenshots.h"

#include "demoregistry.h"
#include "demowindow.h"

#include "shell/rmessagebox.h"
#include "widgets/rapptheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

const ThemeType kThemes[] = { DarkTheme, LightTheme };

QString themeSuffix(ThemeType theme)
{
    return theme == DarkTheme ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
}

// A null grab or a failed write is only logged, so the remaining pictures are still taken.
void save(QWidget* widget, const QString& path)
{
    const QPixmap picture = widget->grab();
    const bool saved = !picture.isNull() && picture.save(path, "PNG");
    if (saved)
        qInfo().noquote() << "Screenshot:" << path
                          << QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
    else
        qWarning().noquote() << "Screenshot:" << path << "failed";
}

// Looks a page up by name because the window sorts its tabs, so a tab's index need not match the
// registry's. The pointer leads into the registry's list and holds only while that list is
// unchanged.
const DemoTab* registeredTab(const QString& name)
{
    for (const DemoTab& tab : demoTabs())
        if (tab.name == name)
            return &tab;
    return nullptr;
}

} // namespace

void shootTabs(DemoWindow* window, const QString& path)
{
    settle();
    save(window, path);
    const QFileInfo info(path);
    // With the path out/demo.png the stem is out/demo, and a page named jobs gives
    // out/demo-jobs-dark.png.
    const QString stem = info.dir().filePath(info.completeBaseName());
    RAppTheme* theme = RAppTheme::instance();
    const ThemeType was = theme->currentTheme();
    QTabWidget* tabs = window->tabs();
    const int current = tabs->currentIndex();
    for (ThemeType shotTheme : kThemes) {
        theme->setTheme(shotTheme);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QWidget* page = tabs->widget(i);
            const DemoTab* tab = registeredTab(page->objectName());
            if (tab && tab->ready) {
                QElapsedTimer waited;
                waited.start();
                while (!tab->ready(page) && waited.elapsed() < 20000)
                    settle(50);
                // Asked again because the wait ends on readiness or on the time limit; the picture
                // is taken in either case.
                if (!tab->ready(page))
                    qWarning().noquote()
                        << "Screenshot: tab" << page->objectName() << "not ready after 20 s";
            }
            settle();
            save(window, stem + QLatin1Char('-') + page->objectName() + themeSuffix(shotTheme));
        }
    }
    theme->setTheme(was);
    tabs->setCurrentIndex(current);
}

void shootWindows(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "Screenshot: cannot make" << folder;
        return;
    }
    RAppTheme* theme = RAppTheme::instance();
    const ThemeType was = theme->currentTheme();
    // One theme switch per theme: each re-themes every window of the demo.
    for (ThemeType shotTheme : kThemes) {
        theme->setTheme(shotTheme);
        for (const DemoShot& shot : demoShots()) {
            // Built inside the theme loop, since a shot takes on the theme that is current when it
            // is made.
            std::unique_ptr<QWidget> widget(shot.make());
            widget->show();
            settle(150);
            save(widget.get(), QDir(folder).filePath(shot.name + themeSuffix(shotTheme)));
        }
    }
    theme->setTheme(was);
}

// Handles events for about ms milliseconds; the short sleep keeps the wait from using a full core.
// With 0 it returns without handling any.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

QPixmap windowPicture(QWidget* window)
{
    // grab() ignores a mask: the shape is cut out here.
    const QPixmap own = window->grab();
    QPixmap shot(window->size());
    shot.fill(RAppTheme::instance()->mainWindowColors().background);
    QPainter painter(&shot);
    if (!window->mask().isEmpty())
        painter.setClipRegion(window->mask());
    // Outside the mask the clip leaves the theme's background colour showing.
    painter.drawPixmap(0, 0, own);
    return shot;
}

// Frameless and fixed to the picture's size, so that grabbing the label gives the picture back
// without a border. The caller owns it.
QWidget* pictureFrame(const QPixmap& shot)
{
    auto* label = new QLabel;
    label->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    label->setPixmap(shot);
    label->setFixedSize(shot.size());
    label->setContentsMargins(0, 0, 0, 0);
    return label;
}

// Pictures a message box that call opens and waits on. The timer must start before call(), as it
// works from the event loop that runs while the box is open. It passes over two sightings of a
// visible box and takes the picture on the third, then closes the box so that call() can return.
// The picture is read right after that.
QWidget* messageBoxShot(const std::function<void()>& call)
{
    auto shot = std::make_shared<QPixmap>();
    auto* poll = new QTimer;
    poll->setInterval(20);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, shot, ticks] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<RMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            // A few turns of the loop to lay out and paint first.
            if (++*ticks < 3)
                return;
            poll->stop();
            // Deleted later, not here, because the timer is still emitting the signal that runs
            // this lambda.
            poll->deleteLater();
            *shot = windowPicture(box);
            box->close();
            return;
        }
    });
    poll->start();
    call();
    return pictureFrame(*shot);
}
