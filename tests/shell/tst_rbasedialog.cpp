// The dialog base on frameless windows: its footer kinds, the results of
// its buttons through exec(), the ignore flags, Reset, the window flags,
// the saved geometry as the sqlite3 tool reads it, dragging, hot keys and
// its colours. The X11 cases drag a real dialog with xdotool and read its
// place back with xwininfo, and press a dialog's hot key.

#include "foundation/folders.h"
#include "logcapture.h"
#include "shell/qhotkey.h"
#include "shell/rapplication.h"
#include "shell/rbasedialog.h"
#include "shell/rtitlebar.h"
#include "systemtool.h"
#include "waitfor.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"
#include "widgettest.h"
#include "x11rawclient.h"
#include "xdotool.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <memory>

// DialogButton is used as a column type in two tables, and QtTest can hold it in a QVariant only
// as a declared metatype.
Q_DECLARE_METATYPE(DialogButton)

namespace {

int scaled(double pixels)
{
    return int(pixels * DPIRatio());
}

// A derived dialog as a host writes one: a geometry key of its own and a
// count of the footer results it is told of.
class Dialog : public RBaseDialog
{
public:
    // The key has to be set before the dialog closes, as the geometry is saved under it. Left
    // empty, nothing is saved, which geometrySaved() checks by counting rows.
    explicit Dialog(const QString& key = QString()) { m_geometryKey = key; }
    QList<int> results;
    int lastResult() const { return m_lastResult; }

protected:
    // Records the result that the footer reports. Since a signal reports it too, execResults() can
    // compare both ways with the same list.
    void btn_click(int result) override { results.append(result); }
};

// The file name is appended as it stands, so the folder has to end with its separator.
QString configFile()
{
    return getAppDataFolder(QString()) + QStringLiteral("property_config.db");
}

// Reads the file with a separate program, so the test sees what has really reached the disk and
// not what the application still holds in memory. The row's name is the key with _data appended,
// and a missing row comes back as an empty string.
QString storedGeometry(const QString& key)
{
    return sqlite(configFile(),
        QStringLiteral("SELECT val FROM config_table WHERE name = '%1_data';").arg(key));
}

// The event goes straight to the widget without the real pointer. Its global position is worked
// out from where the widget is at this moment, which matters once a drag has moved the window.
void press(QWidget* widget, const QPoint& local)
{
    QMouseEvent event(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A move carries NoButton as its own button and the held one in the button state. Code that looks
// for a drag has to read the state.
void moveHeld(QWidget* widget, const QPoint& local)
{
    QMouseEvent event(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// By now the dialog has followed the move, so the same local point maps to a global one twice as
// far away. The expected positions hold only if the release itself moves nothing.
void release(QWidget* widget, const QPoint& local)
{
    QMouseEvent event(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Where the X server has the window, as xwininfo reports it.
QPoint serverPosition(QWidget* window)
{
    return xwininfoGeometry(window->winId()).topLeft();
}

// A real drag with the X pointer, in steps, from `start` by `distance`.
bool xDrag(const QPoint& start, const QPoint& distance)
{
    return xdrag(start, start + distance, 4);
}

} // namespace

// Most cases send events to a dialog by hand or click its buttons in code; the three at the end
// whose names begin with `real` go through the X server and are tied to X11. Geometry keys are
// shared through one database file, so each test that saves uses its own.
class TestRBaseDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void newDialog();
    void footerKinds_data();
    void footerKinds();
    void closeCaptionTurnsBack();
    void sizesAndSpacing();
    void execResults_data();
    void execResults();
    void ignoreFlags();
    void resetOnlySignals();
    void getBtnOutOfRange();
    void windowFlags_data();
    void windowFlags();
    void geometrySaved();
    void contentLayout();
    void fullScreen();
    void dragBody();
    void dragTitleBarOnce();
    void hotKeysOwnedByTheDialog();
    void coloursCopiedAtConstruction();
    void backgroundImage();

    void realTitleBarDrag();
    void realBodyDrag();
    void realHotKey();
};

// The cast relies on main() having made an RApplication. If this check fails, QtTest runs none of
// the other tests.
void TestRBaseDialog::initTestCase()
{
    QVERIFY(static_cast<RApplication*>(QCoreApplication::instance())->get_app_data());
}

// The theme is one object for the whole program, and coloursCopiedAtConstruction() changes it.
// Putting it back here works even when that test stops halfway.
void TestRBaseDialog::cleanup()
{
    widgettest::restoreDarkTheme();
}

void TestRBaseDialog::newDialog()
{
    Dialog dialog;
    QCOMPARE(dialog.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QVERIFY(!dialog.isModal());
    QVERIFY(!dialog.testAttribute(Qt::WA_DeleteOnClose));
    // Before Windows 11 the corners come from the sheet.
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    // The children of a window that is not shown count as invisible, so the checks of the parts
    // have to wait until after this.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    RTitleBar* bar = dialog.getTitleBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->findChild<RIconButton*>(QStringLiteral("MainTitleBar_Min"))->isVisible());
    QVERIFY(bar->findChild<RIconButton*>(QStringLiteral("MainTitleBar_Close"))->isVisible());
    QVERIFY(!bar->findChild<RIconButton*>(QStringLiteral("MainTitleBar_Max"))->isVisible());
    QVERIFY(bar->findChild<QLabel*>(QStringLiteral("MainTitleBar_Icon"))->isVisible());
    QVERIFY(dialog.getCenterPanel()->isVisible());
    QVERIFY(!dialog.getFooterPanel()->isVisible());
    // The bar never maximises a dialog.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QCOMPARE(dialog.windowHandle()->windowStates() & Qt::WindowMaximized, Qt::WindowStates());

    // The bar puts two spaces before the title, so what is read back is not the text that was set.
    dialog.setTitle(QStringLiteral("Export"));
    QCOMPARE(bar->windowTitle(), QStringLiteral("  Export"));
}

// The letters name the buttons by index: O is 0, C is 1, Y is 2 and N is 3. Close has no button of
// its own and uses button 0 with another caption.
void TestRBaseDialog::footerKinds_data()
{
    QTest::addColumn<DialogButton>("kind");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<QString>("shown"); // O OK, C Cancel, Y Yes, N No
    QTest::addColumn<QString>("okCaption");
    QTest::newRow("0 none") << DialogButton::NoButtons << false << ""
                            << "Ok";
    QTest::newRow("1 ok") << DialogButton::OkButton << true << "O"
                          << "Ok";
    QTest::newRow("2 close") << DialogButton::CloseButton << true << "O"
                             << "Close";
    QTest::newRow("3 ok cancel") << DialogButton::OkCancelButtons << true << "OC"
                                 << "Ok";
    QTest::newRow("4 yes no") << DialogButton::YesNoButtons << true << "YN"
                              << "Ok";
    // A value outside the named kinds still shows the footer, but with no button in it. This
    // differs from kind 0, which hides the footer as well.
    QTest::newRow("99 other") << DialogButton(99) << true << ""
                              << "Ok";
}

void TestRBaseDialog::footerKinds()
{
    QFETCH(DialogButton, kind);
    QFETCH(bool, footer);
    QFETCH(QString, shown);
    QFETCH(QString, okCaption);
    Dialog dialog;
    // Setting another kind first makes sure that setBtns() also hides what an earlier call had
    // shown, and does not merely add buttons.
    dialog.setBtns(DialogButton::YesNoButtons);
    dialog.setBtns(kind);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.getFooterPanel()->isVisible(), footer);
    const QString letters = QStringLiteral("OCYN");
    for (int i = 0; i < 4; ++i) {
        // The position in `letters` is the button's index. isVisibleTo() takes a hidden footer
        // into account, so with no buttons all four have to come out as invisible.
        QCOMPARE(dialog.getBtn(i)->isVisibleTo(&dialog), shown.contains(letters.at(i)));
    }
    QCOMPARE(dialog.getBtn(0)->text(), okCaption);
    // The accepting button stands right of its rejecting one.
    if (shown == QStringLiteral("OC"))
        QVERIFY(dialog.getBtn(0)->x() > dialog.getBtn(1)->x());
    if (shown == QStringLiteral("YN"))
        QVERIFY(dialog.getBtn(2)->x() > dialog.getBtn(3)->x());
}

void TestRBaseDialog::closeCaptionTurnsBack()
{
    Dialog dialog;
    dialog.setBtns(DialogButton::CloseButton);
    QCOMPARE(dialog.getBtn(0)->text(), QStringLiteral("Close"));
    dialog.setBtns(DialogButton::OkButton);
    QCOMPARE(dialog.getBtn(0)->text(), QStringLiteral("Ok"));
    dialog.setBtns(DialogButton::CloseButton);
    // update_ui_text() writes the standard caption to button 0 although the kind is still
    // CloseButton. A caller that wants Close there has to set the kind again afterwards.
    dialog.update_ui_text();
    QCOMPARE(dialog.getBtn(0)->text(), QStringLiteral("Ok"));
}

void TestRBaseDialog::sizesAndSpacing()
{
    Dialog dialog;
    QCOMPARE(dialog.getBtn(0)->size(), QSize(scaled(100), scaled(25)));
    // Sizes given by the caller are taken as they are, without the screen's ratio that the default
    // of 100 x 25 is multiplied by. They also apply to the buttons this kind does not show.
    dialog.setBtns(DialogButton::OkCancelButtons, 140, 30, 7);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(dialog.getBtn(i)->size(), QSize(140, 30));
    // The one value 7 serves as the gap between the buttons and as the margin on all four sides of
    // the row.
    QCOMPARE(dialog.getFooterPanel()->getLayout(Horizontal)->spacing(), 7);
    QCOMPARE(
        dialog.getFooterPanel()->getLayout(Horizontal)->contentsMargins(), QMargins(7, 7, 7, 7));
    // -1 leaves them.
    dialog.setBtns(DialogButton::YesNoButtons, -1, -1, -1);
    QCOMPARE(dialog.getBtn(2)->size(), QSize(140, 30));
    QCOMPARE(dialog.getFooterPanel()->getLayout(Horizontal)->spacing(), 7);
}

// Two numbers describe each outcome. A rejecting button reports -1 to btn_click() but makes exec()
// return 0, while an accepting one gives 1 for both. The title bar's close button returns 0 as
// well but reports nothing, so a host can tell it from Cancel.
void TestRBaseDialog::execResults_data()
{
    QTest::addColumn<DialogButton>("kind");
    QTest::addColumn<int>("button"); // -1: the title bar's close button
    QTest::addColumn<int>("exec");
    QTest::addColumn<QList<int>>("clicks");
    QTest::newRow("OK") << DialogButton::OkButton << 0 << 1 << QList<int> { 1 };
    QTest::newRow("Yes") << DialogButton::YesNoButtons << 2 << 1 << QList<int> { 1 };
    QTest::newRow("Cancel") << DialogButton::OkCancelButtons << 1 << 0 << QList<int> { -1 };
    QTest::newRow("No") << DialogButton::YesNoButtons << 3 << 0 << QList<int> { -1 };
    QTest::newRow("title bar close") << DialogButton::YesNoButtons << -1 << 0 << QList<int> {};
}

void TestRBaseDialog::execResults()
{
    QFETCH(DialogButton, kind);
    QFETCH(int, button);
    QFETCH(int, exec);
    QFETCH(QList<int>, clicks);
    Dialog dialog;
    dialog.setBtns(kind);
    QSignalSpy clicked(&dialog, &RBaseDialog::onBtnClick);
    // exec() blocks, so the click has to be queued before it. The timer of 0 ms fires inside the
    // dialog's own event loop, when the dialog is already open.
    QTimer::singleShot(0, &dialog, [&] {
        if (button >= 0)
            dialog.getBtn(button)->click();
        else
            dialog.getTitleBar()
                ->findChild<RIconButton*>(QStringLiteral("MainTitleBar_Close"))
                ->click();
    });
    int runs = 0;
    const int result = dialog.exec();
    ++runs;
    QCOMPARE(result, exec);
    QCOMPARE(runs, 1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.results, clicks);
    QCOMPARE(clicked.count(), clicks.size());
    // With the title bar's button there is no result to compare, and reading the first entry of an
    // empty list would be an error.
    if (!clicks.isEmpty()) {
        QCOMPARE(clicked.first().first().toInt(), clicks.first());
        QCOMPARE(dialog.lastResult(), clicks.first());
    }
}

void TestRBaseDialog::ignoreFlags()
{
    Dialog dialog;
    dialog.setBtns(DialogButton::OkCancelButtons);
    dialog.setCancelButtonIgnorAccept(true);
    QSignalSpy clicked(&dialog, &RBaseDialog::onBtnClick);
    bool openAfterCancel = false;
    // Both clicks are made in one callback. The first must leave the dialog open, and without the
    // second exec() would not return. Whether it was open is noted between them, because
    // afterwards it is closed in any case.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.getBtn(1)->click();
        openAfterCancel = dialog.isVisible();
        dialog.getBtn(0)->click();
    });
    QCOMPARE(dialog.exec(), 1);
    QVERIFY(openAfterCancel);
    // An ignored button still reports its result, so -1 comes before the final 1. The extra
    // parentheses keep the comma of the list from splitting the macro's arguments.
    QCOMPARE(dialog.results, (QList<int> { -1, 1 }));
    QCOMPARE(clicked.count(), 2);

    Dialog okIgnored;
    okIgnored.setBtns(DialogButton::YesNoButtons);
    // The flag for OK covers Yes too: button 2 reports 1 but leaves the dialog open, and No then
    // ends it with 0.
    okIgnored.setOKButtonIgnorAccept(true);
    bool openAfterYes = false;
    QTimer::singleShot(0, &okIgnored, [&] {
        okIgnored.getBtn(2)->click();
        openAfterYes = okIgnored.isVisible();
        okIgnored.getBtn(3)->click();
    });
    QCOMPARE(okIgnored.exec(), 0);
    QVERIFY(openAfterYes);
    QCOMPARE(okIgnored.results, (QList<int> { 1, -1 }));
}

void TestRBaseDialog::resetOnlySignals()
{
    Dialog dialog(QStringLiteral("resetdlg"));
    dialog.setBtns(DialogButton::OkButton);
    dialog.setShowReset(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* reset = dialog.findChild<RPushButton*>(QStringLiteral("BtnDialog"));
    QVERIFY(reset && reset->isVisible());
    QCOMPARE(reset->text(), QStringLiteral("Reset"));
    // It stands at the left, in the caller's row.
    QVERIFY(reset->x() < dialog.getBtn(0)->x());
    QSignalSpy resetClicked(&dialog, &RBaseDialog::onResetClick);
    QSignalSpy clicked(&dialog, &RBaseDialog::onBtnClick);
    // Nothing may be stored under this key yet. Otherwise the comparison after the click could
    // pass on an old value.
    QCOMPARE(storedGeometry(QStringLiteral("resetdlg")), QString());
    reset->click();
    QCOMPARE(resetClicked.count(), 1);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(dialog.results.isEmpty());
    QVERIFY(dialog.isVisible());
    // A Reset click saves the current geometry although the dialog stays open. It does so without
    // a footer result, so the host has to act on onResetClick.
    QCOMPARE(storedGeometry(QStringLiteral("resetdlg")),
        QString::fromLatin1(dialog.saveGeometry().toBase64()));
}

// The valid indices are 0 to 3. Outside them the result is null and not the nearest button, so a
// caller with a computed index has to check it.
void TestRBaseDialog::getBtnOutOfRange()
{
    Dialog dialog;
    QVERIFY(!dialog.getBtn(4));
    QVERIFY(!dialog.getBtn(-1));
    QVERIFY(dialog.getBtn(3));
}

// The two settings work on different parts of the flags: hiding from the taskbar turns Qt::Dialog
// into Qt::Tool, and staying on top adds or removes its hint. The frameless hint is there in all
// four rows.
void TestRBaseDialog::windowFlags_data()
{
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("flags");
    QTest::newRow("on top, in the taskbar")
        << true << false << int(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QTest::newRow("on top, hidden")
        << true << true << int(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QTest::newRow("hidden only") << false << true << int(Qt::Tool | Qt::FramelessWindowHint);
    QTest::newRow("neither") << false << false << int(Qt::Dialog | Qt::FramelessWindowHint);
}

void TestRBaseDialog::windowFlags()
{
    QFETCH(bool, onTop);
    QFETCH(bool, hidden);
    QFETCH(int, flags);
    Dialog dialog;
    dialog.setHideInTaskbar(hidden);
    dialog.setAlwaysOnTheTop(onTop);
    QCOMPARE(int(dialog.windowFlags()), flags);
    // The second dialog makes the calls in the other order and uses the setter with the opposite
    // meaning. Both ways must end in the same flags, so neither setter may rebuild them without
    // regard to the other.
    Dialog other;
    other.setAlwaysOnTheTop(onTop);
    other.setShowInTaskbar(!hidden);
    QCOMPARE(int(other.windowFlags()), flags);
}

void TestRBaseDialog::geometrySaved()
{
    {
        Dialog dialog(QStringLiteral("okdlg"));
        dialog.setBtns(DialogButton::OkButton);
        dialog.setGeometry(120, 140, 420, 260);
        QTimer::singleShot(0, &dialog, [&] { dialog.getBtn(0)->click(); });
        QCOMPARE(dialog.exec(), 1);
        // The stored text is the Base64 form of saveGeometry(). The dialog is closed but still
        // exists here, so its own value can be compared with the file.
        QCOMPARE(storedGeometry(QStringLiteral("okdlg")),
            QString::fromLatin1(dialog.saveGeometry().toBase64()));
    }
    {
        // Closed from the title bar: saved too.
        Dialog dialog(QStringLiteral("closedlg"));
        dialog.show();
        dialog.getTitleBar()
            ->findChild<RIconButton*>(QStringLiteral("MainTitleBar_Close"))
            ->click();
        QVERIFY(!storedGeometry(QStringLiteral("closedlg")).isEmpty());
    }
    // The number of rows is taken before a dialog without a key is run and closed. It must be the
    // same afterwards: no row under an empty name may appear.
    const QString before
        = sqlite(configFile(), QStringLiteral("SELECT count(*) FROM config_table;"));
    {
        Dialog dialog;
        dialog.setBtns(DialogButton::OkButton);
        QTimer::singleShot(0, &dialog, [&] { dialog.getBtn(0)->click(); });
        QCOMPARE(dialog.exec(), 1);
    }
    QCOMPARE(sqlite(configFile(), QStringLiteral("SELECT count(*) FROM config_table;")), before);
}

void TestRBaseDialog::contentLayout()
{
    Dialog dialog;
    auto* label = new QLabel(QStringLiteral("content"));
    dialog.setContentWidget(label);
    // The first content widget makes the panel create a layout, without margins. Later widgets go
    // into that same layout, which is why `more` is found at index 1.
    QLayout* first = dialog.getCenterPanel()->layout();
    QVERIFY(first);
    QCOMPARE(first->indexOf(label), 0);
    QCOMPARE(first->contentsMargins(), QMargins());
    LogCapture log;
    auto* second = new QVBoxLayout;
    dialog.setContentLayout(second);
    QVERIFY(log.messages(QtWarningMsg).contains(QStringLiteral("CenterPanel had a layout.")));
    QCOMPARE(dialog.getCenterPanel()->layout(), first);
    // The refused layout was not taken over by the panel, so it still belongs to the caller, who
    // has to delete it.
    delete second;
    auto* more = new QLabel(QStringLiteral("more"));
    dialog.setContentWidget(more);
    QCOMPARE(first->indexOf(more), 1);
}

void TestRBaseDialog::fullScreen()
{
    Dialog dialog;
    dialog.setBtns(DialogButton::OkCancelButtons);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The kind passed when entering full screen does not bring the footer back: the content alone
    // stays visible. On leaving, the kind passed then decides the buttons, here Yes and No in
    // place of OK and Cancel.
    dialog.setFullScreen(true, DialogButton::OkCancelButtons);
    QVERIFY(!dialog.getTitleBar()->isVisible());
    QVERIFY(!dialog.getFooterPanel()->isVisible());
    QVERIFY(dialog.getCenterPanel()->isVisible());
    dialog.setFullScreen(false, DialogButton::YesNoButtons);
    QVERIFY(dialog.getTitleBar()->isVisible());
    QVERIFY(dialog.getFooterPanel()->isVisible());
    QVERIFY(dialog.getBtn(2)->isVisible());
    QVERIFY(!dialog.getBtn(0)->isVisible());
}

void TestRBaseDialog::dragBody()
{
    Dialog dialog;
    dialog.setGeometry(100, 100, 400, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* body = dialog.getCenterPanel();
    const QPoint start = body->rect().center();
    const QPoint before = dialog.pos();
    // The first drag is made with the default setting and must leave the dialog where it is. The
    // second is the same drag after setCanMoveable(true), so the flag alone makes the difference.
    press(body, start);
    moveHeld(body, start + QPoint(30, 20));
    release(body, start + QPoint(30, 20));
    QCOMPARE(dialog.pos(), before);

    dialog.setCanMoveable(true);
    press(body, start);
    moveHeld(body, start + QPoint(30, 20));
    release(body, start + QPoint(30, 20));
    QCOMPARE(dialog.pos(), before + QPoint(30, 20));
}

void TestRBaseDialog::dragTitleBarOnce()
{
    // The title bar drags whatever the movable flag, and a movable dialog
    // does not move a second time for the same drag.
    for (bool movable : { false, true }) {
        Dialog dialog;
        dialog.setCanMoveable(movable);
        dialog.setGeometry(100, 100, 400, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        RTitleBar* bar = dialog.getTitleBar();
        const QPoint start(60, bar->height() / 2);
        const QPoint before = dialog.pos();
        press(bar, start);
        moveHeld(bar, start + QPoint(40, 10));
        release(bar, start + QPoint(40, 10));
        // If both the bar and the dialog answered the same move, the movable case would end at 80
        // and 20 instead of 40 and 10.
        QCOMPARE(dialog.pos(), before + QPoint(40, 10));
    }
}

void TestRBaseDialog::hotKeysOwnedByTheDialog()
{
    auto* dialog = new Dialog;
    QHotkey* hotkey = dialog->addHotKey(QStringLiteral("Ctrl+Alt+K"), [] {});
    QVERIFY(hotkey);
    QCOMPARE(hotkey->parent(), dialog);
    // The guarded pointer shows at the end that deleting the dialog has deleted the hot key, its
    // child, as well.
    QPointer<QHotkey> guard = hotkey;
    QObject receiver;
    // This overload takes a receiver and a slot by name. The key is not pressed, so the slot does
    // not run; deleteLater() is one that a plain QObject already has.
    QHotkey* byName = dialog->addHotKey(
        QKeySequence(QStringLiteral("Ctrl+Alt+L")), &receiver, SLOT(deleteLater()));
    QVERIFY(byName);
    // A hot key the caller deletes is skipped at the dialog's end.
    delete byName;
    delete dialog;
    QVERIFY(guard.isNull());
}

void TestRBaseDialog::coloursCopiedAtConstruction()
{
    RAppTheme* theme = RAppTheme::instance();
    Dialog dark;
    const QString darkBackground = theme->dialogColors().background.name();
    QVERIFY(dark.styleSheet().contains(darkBackground));
    // The radius is written with its fraction, unlike the sizes from scaled(): at a ratio of 1.1
    // it would be 8.8px.
    QVERIFY(dark.styleSheet().contains(
        QStringLiteral("border-radius: %1px").arg(8 * DPIRatio(), 0, 'g')));
    theme->setLightTheme();
    const QString lightBackground = theme->dialogColors().background.name();
    // If both themes had the same background, the checks around this one would pass whatever the
    // dialogs did.
    QVERIFY(lightBackground != darkBackground);
    // A dialog that exists already keeps the colours it was built with. One made after the switch
    // gets the new ones, so a host that wants them must create its dialog again.
    QVERIFY(dark.styleSheet().contains(darkBackground));
    Dialog light;
    QVERIFY(light.styleSheet().contains(lightBackground));

    light.show();
    QVERIFY(QTest::qWaitForWindowExposed(&light));
    QWidget* body = light.getCenterPanel();
    // The pixel is read from the picture of the whole dialog, so the panel's centre is mapped into
    // the dialog first. The tolerance of 3 allows for small differences in drawing.
    const QPoint centre = body->mapTo(&light, body->rect().center());
    QVERIFY(
        widgettest::near(widgettest::pixelAt(&light, centre), theme->dialogColors().background, 3));
}

void TestRBaseDialog::backgroundImage()
{
    Dialog dialog;
    dialog.resize(400, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The title bar is transparent: the outer panel shows through it.
    RTitleBar* bar = dialog.getTitleBar();
    // The spot has to be bare background: a point on the icon, the title or a button would give
    // their colour instead.
    const QPoint inBar = bar->mapTo(&dialog, QPoint(bar->width() * 2 / 3, 4));
    QVERIFY(widgettest::near(
        widgettest::pixelAt(&dialog, inBar), RAppTheme::instance()->dialogColors().background, 3));
    // The image is just 8 x 8 and the checked point lies far to the right of that, so it turns red
    // only if the image fills the panel.
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    dialog.setBackgroundImage(red);
    QVERIFY(widgettest::near(widgettest::pixelAt(&dialog, inBar), QColor(Qt::red), 3));
}

void TestRBaseDialog::realTitleBarDrag()
{
    REQUIRE_X11();
    for (bool movable : { false, true }) {
        Dialog dialog;
        dialog.setCanMoveable(movable);
        dialog.setGeometry(200, 200, 400, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        settleX();
        const QPoint before = serverPosition(&dialog);
        // A frameless window should be where setGeometry() put it. If the server disagreed
        // already, the distance measured after the drag would mean little.
        QCOMPARE(before, QPoint(200, 200));
        RTitleBar* bar = dialog.getTitleBar();
        QVERIFY(xDrag(bar->mapToGlobal(QPoint(60, bar->height() / 2)), QPoint(80, 40)));
        // The server learns of the move some time after the last pointer step, so the place is
        // polled. A drag counted twice would settle at 160 and 80 further and fail.
        QVERIFY(waitFor([&] { return serverPosition(&dialog) == before + QPoint(80, 40); }));
    }
}

void TestRBaseDialog::realBodyDrag()
{
    REQUIRE_X11();
    Dialog dialog;
    dialog.setGeometry(200, 200, 400, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    settleX();
    QWidget* body = dialog.getCenterPanel();
    const QPoint before = serverPosition(&dialog);
    QVERIFY(xDrag(body->mapToGlobal(body->rect().center()), QPoint(60, 30)));
    // The first drag must change nothing, so the place is read once and compared directly; there
    // is no change to wait for.
    QCOMPARE(serverPosition(&dialog), before);
    dialog.setCanMoveable(true);
    QVERIFY(xDrag(body->mapToGlobal(body->rect().center()), QPoint(60, 30)));
    QVERIFY(waitFor([&] { return serverPosition(&dialog) == before + QPoint(60, 30); }));
}

void TestRBaseDialog::realHotKey()
{
    REQUIRE_X11();
    RawClient raw;
    const quint16 controlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    auto* dialog = new Dialog;
    int ran = 0;
    dialog->addHotKey(QStringLiteral("Ctrl+Alt+K"), [&] { ++ran; });
    // A second connection to the server sees the chord as taken only if the dialog really holds it
    // there. After the deletion at the end the same question must have the opposite answer.
    QVERIFY(!raw.canGrab('k', controlAlt));
    QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+alt+k") }));
    // The press comes from another process and reaches the dialog through its event loop, so the
    // count is waited for.
    QVERIFY(waitFor([&] { return ran == 1; }));
    delete dialog;
    QVERIFY(raw.canGrab('k', controlAlt));
}

// The dialogs need an RApplication, which initTestCase() also casts to, so the program has its own
// main. The environment is prepared first because Qt chooses its platform while the application
// object is being built, and a later change would have no effect.
int main(int argc, char** argv)
{
    widgettest::prepareEnvironment();
    RApplication app(argc, argv);
    TestRBaseDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rbasedialog.moc"
