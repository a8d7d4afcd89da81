// Pictures of the main window and of the crash message: a main window of
// the library's own (title bar with a menu, content, status bar), and the
// message a program shows when it was started again after a crash.
//
// As with the dialogs' pictures, each is taken of the real window and laid
// on an opaque ground in the theme's window colour, cut to the window's
// shape: without a compositor the rounded corners would come out black.

#include "demoregistry.h"
#include "screenshots.h"

#include "shell/rapplication.h"
#include "shell/rbasemainwnd.h"
#include "shell/rtitlebar.h"
#include "widgets/controls/rmenu.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A main window as a program of the family builds one.
class SampleWindow : public RBaseMainWnd
{
public:
    SampleWindow()
        : RBaseMainWnd(true, false, nullptr)
    {
        m_pageViews = false;
        setWindowTitle(QStringLiteral("Holiday clips - ReelKit"));
        getTitleBar()->setIcon(QPixmap(QStringLiteral(":/Skin/project.svg")));
        auto* file = new RMenu(QStringLiteral("File"), getTitleBar());
        file->addAction(QStringLiteral("New project"));
        auto* program = new RMenu(QStringLiteral("Program"), getTitleBar());
        program->addAction(QStringLiteral("Send log"));
        getTitleBar()->getMainMenuBar()->addMenu(file);
        getTitleBar()->getMainMenuBar()->addMenu(program);
        getTitleBar()->setMenuBarVisible(true);

        const WindowColors colors = RAppTheme::instance()->mainWindowColors();
        auto* content = new QWidget;
        auto* layout = new QHBoxLayout(content);
        auto* clips = new QLabel(QStringLiteral("beach.mp4\nharbour.mp4\nsunset.mov"));
        clips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        clips->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; "
                           "padding: 6px; }")
                .arg(colors.panelBackground.name(), colors.text.name(), colors.border.name()));
        clips->setFixedWidth(int(200 * DPIRatio()));
        layout->addWidget(clips);
        auto* side = new QVBoxLayout;
        auto* text = new QLabel(QStringLiteral("Three clips, 4 min 12 s"));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(colors.text.name()));
        side->addWidget(text);
        side->addStretch();
        side->addWidget(new RPushButton(QStringLiteral("Export"), ButtonStyle::Primary));
        layout->addLayout(side, 1);
        setContentPanel(content);
        createStatusBar();
        statusBar()->setStyleSheet(QStringLiteral("QStatusBar { background: %1; color: %2; }")
                                       .arg(colors.background.name(), colors.text.name()));
        show_statusbar_message(QStringLiteral("Ready"), 0);
        resize(int(640 * DPIRatio()), int(400 * DPIRatio()));
    }
};

QWidget* mainWindowShot()
{
    SampleWindow window;
    window.show();
    settle(50);
    window.move(200, 150);
    settle(50);
    return pictureFrame(windowPicture(&window));
}

// The crash message, taken while the application object shows it.
QWidget* crashMessageShot()
{
    return messageBoxShot([] {
        if (auto* app = qobject_cast<RApplication*>(QCoreApplication::instance()))
            app->slotCrashed();
    });
}

DEMO_SHOT({ QStringLiteral("mainwindow"), mainWindowShot });
DEMO_SHOT({ QStringLiteral("crash-message"), crashMessageShot });

} // namespace
