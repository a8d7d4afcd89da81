// The Dialogs tab: a button per window of the shell (a title-bar window, a
// dialog, the three message boxes, the progress and rename dialogs, a
// balloon tip); the line at the bottom says how each one ended. The global
// hot key Ctrl+Alt+B shows a balloon at the pointer, whatever window has
// the focus (on an X11 desktop; elsewhere it does nothing).

#include "demoregistry.h"

#include "shell/qhotkey.h"
#include "shell/rballoontip.h"
#include "shell/rbasedialog.h"
#include "shell/rmessagebox.h"
#include "shell/rprogressdlg.h"
#include "shell/rrenamedlg.h"
#include "shell/rtitlebar.h"
#include "widgets/controls/rmenu.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A frameless window of its own, moved and maximised by its title bar.
void openTitleBarWindow(const std::function<void(const QString&)>& report)
{
    auto* window = new QWidget;
    // Nothing keeps a pointer to this window after the function returns, so closing it must also
    // free it; the bar, the menu and the connections below, which have the window or its children
    // as context, go with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setObjectName(QStringLiteral("titleBarWindow"));
    // The theme's background through the demo's sheet, as the pages have it.
    window->setProperty("demoPage", true);
    window->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new RTitleBar(window, window);
    bar->setIcon(QPixmap(QStringLiteral(":/Skin/project.svg")));
    bar->setTitle(QStringLiteral("A frameless window"));
    auto* file = new RMenu(QStringLiteral("File"), bar);
    // Close in the menu is the window's own close(), so through WA_DeleteOnClose it destroys the
    // window rather than hiding it.
    QObject::connect(
        file->addAction(QStringLiteral("Close")), &QAction::triggered, window, &QWidget::close);
    bar->getMainMenuBar()->addMenu(file);
    bar->setMenuBarVisible(true);
    // The window is still open when this function has returned, so each handler holds its own copy
    // of report; a captured reference to the parameter would dangle by the first click.
    QObject::connect(
        bar->getRightToolBar()->addAction(
            QIcon(QStringLiteral(":/Skin/MainTitle/setting_0.svg")), QStringLiteral("Settings")),
        &QAction::triggered, window, [report] { report(QStringLiteral("Settings clicked")); });
    bar->getRightToolBar()->show();
    QObject::connect(bar, &RTitleBar::signalMax, window,
        [report] { report(QStringLiteral("Title bar: maximised")); });
    QObject::connect(bar, &RTitleBar::signalMin, window,
        [report] { report(QStringLiteral("Title bar: minimised")); });
    layout->addWidget(bar);
    auto* body = new QLabel(QStringLiteral("Drag the bar to move the window; double-click it "
                                           "to maximise and again to restore."));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    // The stretch of 1 gives the label all the height the bar does not take, which keeps the bar
    // at the top edge when the window grows.
    layout->addWidget(body, 1);
    window->resize(DPIScaled(640), DPIScaled(360));
    window->show();
}

// Runs the dialog on the stack and waits in exec() until it is closed. Reset reports while exec()
// is still running, so its line is later replaced by the one with the returned number.
void openDialog(const std::function<void(const QString&)>& report)
{
    RBaseDialog dialog;
    dialog.setTitle(QStringLiteral("Export settings"));
    auto* text = new QLabel(QStringLiteral("Export the timeline as an MP4 file?\n"
                                           "Drag this dialog by its body, too."));
    // The colour is read once and written into the label's own sheet as #rrggbb, so a theme change
    // while the dialog is open does not reach this text.
    text->setStyleSheet(QStringLiteral("color: %1; padding: 16px;")
                            .arg(RAppTheme::instance()->dialogColors().text.name()));
    dialog.setContentWidget(text);
    dialog.setBtns(DialogButton::OkCancelButtons);
    dialog.setShowReset(true);
    dialog.setCanMoveable(true);
    QObject::connect(&dialog, &RBaseDialog::onResetClick, &dialog,
        [report] { report(QStringLiteral("Dialog: Reset")); });
    dialog.resize(DPIScaled(460), DPIScaled(220));
    // exec() is evaluated as an argument, so report runs only after the dialog has ended.
    report(QStringLiteral("Dialog: exec() returned %1").arg(dialog.exec()));
}

// Plays a pretend import: a timer counts up to the dialog's maximum, and either the last step or
// the Cancel signal reports and hides the dialog. The dialog is on the heap because the timer's
// handler needs it after this function has returned.
void runProgress(const std::function<void(const QString&)>& report)
{
    auto* dialog = new RProgressDlg(QStringLiteral("Importing the holiday clips..."));
    dialog->setShowPercent(true);
    // Must match the limit tested in the timer's handler. 40 steps of 150 ms make a run of about 6
    // seconds.
    dialog->setProgressMax(40);
    // As a child of the dialog the timer stops with it, so no tick can come for a deleted dialog.
    auto* timer = new QTimer(dialog);
    // The counter is shared through a pointer because it has to outlive this function, and because
    // a lambda that is not mutable could not increment a copy of its own.
    auto step = std::make_shared<int>(0);
    // Turns null when the dialog is deleted, which the handlers can test; a captured plain pointer
    // would not show it.
    QPointer<RProgressDlg> guard = dialog;
    QObject::connect(timer, &QTimer::timeout, dialog, [guard, step, report] {
        RProgressDlg* progress = guard;
        if (!progress)
            return;
        // Counting comes before showing: the first tick shows clip1.mp4 with the value 1, the last
        // clip40.mp4 with 40, and that same tick ends the run.
        ++*step;
        progress->setProgressTitle(QStringLiteral("clip%1.mp4").arg(*step), *step);
        if (*step >= 40) {
            report(QStringLiteral("Progress: done"));
            RProgressDlg::hideDialog(progress);
        }
    });
    QObject::connect(dialog, &RProgressDlg::cancelSignal, dialog, [guard, report] {
        report(QStringLiteral("Progress: cancelled"));
        RProgressDlg* progress = guard;
        RProgressDlg::hideDialog(progress);
    });
    dialog->exec();
    // Started after exec() has returned, so the first step comes about 150 ms after that and not
    // earlier.
    timer->start(150);
}

// Builds the page: a grid of buttons, a stretch, and the report line that the actions write to.
// The buttons get their parent from the grid's layout.
QWidget* makeDialogsTab()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    grid->setSpacing(DPIScaled(12));
    outer->addLayout(grid);
    outer->addStretch();
    auto* report = new QLabel(QStringLiteral("Open a window. Ctrl+Alt+B shows a balloon."));
    outer->addWidget(report);
    // Holds only the label's pointer, so every copy of it writes to the same line and a new
    // message replaces the last.
    const auto say = [report](const QString& text) { report->setText(text); };

    int index = 0;
    // Places the buttons row by row, four to a row: Question, the fifth, has index 4 and lands in
    // row 1, column 0; Balloon, index 7, in row 1, column 3. It captures the local index by
    // reference, so it must not be kept after this function.
    const auto add = [&](const QString& caption, std::function<void(RPushButton*)> action) {
        auto* button = new RPushButton(caption, ButtonStyle::Primary);
        button->setFixedSize(DPIScaled(170), DPIScaled(34));
        // Unlike the lambda around it, this one lives as long as the page, so it copies the button
        // and the action.
        QObject::connect(button, &QPushButton::clicked, page, [button, action] { action(button); });
        grid->addWidget(button, index / 4, index % 4);
        ++index;
    };
    add(QStringLiteral("Title bar window"), [say](RPushButton*) { openTitleBarWindow(say); });
    add(QStringLiteral("Dialog"), [say](RPushButton*) { openDialog(say); });
    // The answer comes through the callback as text and not as a return value, so the line changes
    // when the box calls back.
    add(QStringLiteral("Error message"), [say](RPushButton*) {
        RMessageBox::ShowMessageBoxError(QStringLiteral("Import failed"),
            QStringLiteral("The clip \"beach.mp4\" could not be read. "
                           "<a href=\"https://example.org/help\">Why?</a>"),
            [say](const std::string& answer) {
                say(QStringLiteral("Error message: ") + QString::fromStdString(answer));
            });
    });
    add(QStringLiteral("Information"), [say](RPushButton*) {
        RMessageBox::ShowMessageBoxInfo(QStringLiteral("Export finished"),
            QStringLiteral("holiday.mp4 is in your Videos folder."));
        say(QStringLiteral("Information: closed"));
    });
    add(QStringLiteral("Question"), [say](RPushButton*) {
        const int answer = RMessageBox::ShowMessageBoxQuesion(QStringLiteral("Delete"),
            QStringLiteral("Delete the clip \"beach.mp4\" from the project?"));
        // Only 1 reads as Yes; whatever else the box returns reads as No, so the project's clip
        // counts as deleted on a clear yes alone.
        say(QStringLiteral("Question: %1").arg(answer == 1 ? "Yes" : "No"));
    });
    add(QStringLiteral("Progress"), [say](RPushButton*) { runProgress(say); });
    add(QStringLiteral("Rename"), [say](RPushButton*) {
        // The dialog stays on the stack after exec() has returned, so its name can still be read;
        // it is read only for the result 1.
        RRenameDlg dialog(QStringLiteral("Holiday clips"));
        if (dialog.exec() == 1)
            say(QStringLiteral("Rename: \"%1\"").arg(dialog.getName()));
        else
            say(QStringLiteral("Rename: cancelled"));
    });
    add(QStringLiteral("Balloon"), [](RPushButton* button) {
        // The balloon points at the middle of the button's lower edge: for a button of 170 by 34
        // that is (85, 34), turned into screen coordinates. The 5000 are milliseconds and must
        // agree with the 5 seconds in the text.
        RBalloonTip::showBalloon(QSystemTrayIcon::Information, QStringLiteral("A balloon"),
            QStringLiteral("It points at the button and goes in 5 seconds."),
            button->mapToGlobal(QPoint(button->width() / 2, button->height())), 5000, true);
    });

    // The key is registered at once and belongs to the page, so it is released when the page is
    // deleted.
    auto* hotkey = new QHotkey(QKeySequence(QStringLiteral("Ctrl+Alt+B")), true, page);
    QObject::connect(hotkey, &QHotkey::activated, page, [] {
        // The pointer's position is read at each press of the key, not when the tab is built.
        RBalloonTip::showBalloon(
            QStringLiteral("Ctrl+Alt+B: a global hot key"), QCursor::pos(), 3000);
    });
    return page;
}

// The last field is empty because this page has nothing to wait for; the Media jobs tab passes its
// readiness test there.
DEMO_TAB({ 40, QStringLiteral("Dialogs"), QStringLiteral("dialogs"), makeDialogsTab, {} });

} // namespace
