// Pictures of the windows of the Dialogs tab: the title bar (with its menu
// and tool bar, and as a tool strip), a dialog with its footer, the three
// kinds of message box, the progress and rename dialogs and a balloon tip.
//
// Each picture is taken of the real window, shown as a program shows it,
// and painted on an opaque ground in the theme's window colour: the windows
// are translucent at their rounded corners (the balloon is shaped), and
// without a compositor their corners would otherwise come out black or
// see-through. The message boxes are taken while their static call runs.

#include "demoregistry.h"
#include "screenshots.h"

#include "shell/rballoontip.h"
#include "shell/rbasedialog.h"
#include "shell/rmessagebox.h"
#include "shell/rprogressdlg.h"
#include "shell/rrenamedlg.h"
#include "shell/rtitlebar.h"
#include "widgets/controls/rmenu.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Shows the window, lets it lay out and paint, and pictures it.
QWidget* shoot(QWidget* window)
{
    window->move(200, 150);
    window->show();
    settle(50);
    const QPixmap shot = windowPicture(window);
    window->hide();
    return pictureFrame(shot);
}

QPixmap projectIcon()
{
    return QPixmap(QStringLiteral(":/Skin/project.svg"));
}

// A frameless window with a title bar over a body in the window colours.
QWidget* titleBarWindow(bool strip)
{
    auto* window = new QWidget;
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const WindowColors colors = RAppTheme::instance()->mainWindowColors();
    window->setStyleSheet(QStringLiteral("QWidget#TitleBarDemo { background-color: %1; }")
                              .arg(colors.background.name()));
    window->setObjectName(QStringLiteral("TitleBarDemo"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new RTitleBar(window, window);
    layout->addWidget(bar);
    auto* body = new QLabel(strip ? QStringLiteral("A tool strip: no window buttons")
                                  : QStringLiteral("Drag the bar; double-click maximises"));
    body->setAlignment(Qt::AlignCenter);
    body->setStyleSheet(QStringLiteral("color: %1;").arg(colors.text.name()));
    layout->addWidget(body, 1);
    QToolBar* tools = bar->getRightToolBar();
    tools->addAction(
        QIcon(QStringLiteral(":/Skin/MainTitle/setting_0.svg")), QStringLiteral("Settings"));
    tools->addAction(QIcon(QStringLiteral(":/Skin/MainTitle/save_0.svg")), QStringLiteral("Save"));
    tools->setIconSize(QSize(DPIScaled(18), DPIScaled(18)));
    tools->show();
    if (strip) {
        bar->setAsToolbar();
    } else {
        bar->setIcon(projectIcon());
        bar->setTitle(QStringLiteral("Holiday clips - ReelKit"));
        auto* file = new RMenu(QStringLiteral("File"), bar);
        file->addAction(QStringLiteral("New project"));
        file->addAction(QStringLiteral("Open..."));
        auto* edit = new RMenu(QStringLiteral("Edit"), bar);
        edit->addAction(QStringLiteral("Undo"));
        bar->getMainMenuBar()->addMenu(file);
        bar->getMainMenuBar()->addMenu(edit);
        bar->setMenuBarVisible(true);
    }
    window->resize(DPIScaled(720), DPIScaled(strip ? 110 : 140));
    return window;
}

QWidget* dialogSample()
{
    auto* dialog = new RBaseDialog;
    dialog->setTitle(QStringLiteral("Export settings"));
    dialog->setIcon(projectIcon());
    auto* text = new QLabel(QStringLiteral("Export the timeline as an MP4 file at 1080p?\n"
                                           "The project stays as it is."));
    text->setStyleSheet(QStringLiteral("color: %1; padding: 16px;")
                            .arg(RAppTheme::instance()->dialogColors().text.name()));
    dialog->setContentWidget(text);
    dialog->setBtns(DialogButton::OkCancelButtons);
    dialog->setShowReset(true);
    dialog->resize(DPIScaled(460), DPIScaled(220));
    return dialog;
}

const QString kMessage = QStringLiteral("The clip \"beach.mp4\" could not be read. "
                                        "<a href=\"https://example.org/help\">Why?</a>");

QWidget* progressSample()
{
    auto* dialog = new RProgressDlg;
    dialog->setShowPercent(true);
    dialog->setProgressMax(12);
    dialog->setProgressTitle(QStringLiteral("beach.mp4"), 5);
    return dialog;
}

QWidget* renameSample()
{
    return new RRenameDlg(QStringLiteral("Holiday clips"));
}

QWidget* balloonShot()
{
    RBalloonTip::showBalloon(QSystemTrayIcon::Information, QStringLiteral("Export finished"),
        QStringLiteral("holiday.mp4 is in your Videos folder."), QPoint(300, 300), 5000, true);
    settle(50);
    QWidget* balloon = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<RBalloonTip*>(widget) && widget->isVisible())
            balloon = widget;
    }
    const QPixmap shot = balloon ? windowPicture(balloon) : QPixmap(1, 1);
    RBalloonTip::hideBalloon();
    return pictureFrame(shot);
}

QWidget* owned(QWidget* window)
{
    std::unique_ptr<QWidget> keep(window);
    return shoot(window);
}

DEMO_SHOT({ QStringLiteral("titlebar"), [] { return owned(titleBarWindow(false)); } });
DEMO_SHOT({ QStringLiteral("titlebar-strip"), [] { return owned(titleBarWindow(true)); } });
DEMO_SHOT({ QStringLiteral("dialog"), [] { return owned(dialogSample()); } });
DEMO_SHOT({ QStringLiteral("msgbox-error"), [] {
               return messageBoxShot([] {
                   RMessageBox::ShowMessageBoxError(QStringLiteral("Import failed"), kMessage);
               });
           } });
DEMO_SHOT({ QStringLiteral("msgbox-info"), [] {
               return messageBoxShot([] {
                   RMessageBox::ShowMessageBoxInfo(QStringLiteral("Export finished"),
                       QStringLiteral("holiday.mp4 is in your Videos folder."));
               });
           } });
DEMO_SHOT({ QStringLiteral("msgbox-question"), [] {
               return messageBoxShot([] {
                   RMessageBox::ShowMessageBoxQuesion(QStringLiteral("Delete"),
                       QStringLiteral("Delete the clip \"beach.mp4\" from the project?"));
               });
           } });
DEMO_SHOT({ QStringLiteral("progress"), [] { return owned(progressSample()); } });
DEMO_SHOT({ QStringLiteral("rename"), [] { return owned(renameSample()); } });
DEMO_SHOT({ QStringLiteral("balloon"), balloonShot });

} // namespace
