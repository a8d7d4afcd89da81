// RDropdownButton: what a press does, the single check mark across
// sub-menus, finding and selecting actions, its images, and real clicks on
// its menu under Xvfb.

#include "logcapture.h"
#include "widgets/controls/rdropdownbutton.h"
#include "widgets/controls/rmenu.h"
#include "widgets/uiscale.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The lookup needs both the type and the object name, and gives null when the button has no such
// child. construction() checks for that; the other tests use the result unchecked.
RMenu* menuOf(RDropdownButton* button)
{
    return button->findChild<RMenu*>(QStringLiteral("RDropdownButtonMenu"));
}

// The button's labels in the order they are made: left icon, text, arrow.
QList<QLabel*> labelsOf(RDropdownButton* button)
{
    // Direct children only, so a label nested deeper in the button cannot shift the indexes 0, 1
    // and 2 that the helpers below rely on. construction() pins the count at three.
    return button->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

QString textOf(RDropdownButton* button)
{
    return labelsOf(button).at(1)->text();
}

// Returned as an image because QImage compares pixel by pixel, while QPixmap has no such
// comparison. Qt::ReturnByValue picks the overload that returns the pixmap itself rather than a
// pointer to it.
QImage arrowOf(RDropdownButton* button)
{
    return labelsOf(button).at(2)->pixmap(Qt::ReturnByValue).toImage();
}

// The expected picture for an image shown in a box of the given size. The aspect ratio is kept, so
// the result can be smaller than the box: a 64x32 picture fitted to 32x32 comes out 32x16. The
// tests compare exact pixels, so the scaling mode here has to agree with the widget's.
QImage fittedImage(const QString& path, const QSize& size)
{
    return QPixmap(path).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
}

// A full press and release in the middle of the widget. The button defaults to the left one, but
// press() also passes the right one to show that it does nothing.
void leftPress(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget, button, Qt::NoModifier, widget->rect().center());
    QTest::mouseRelease(widget, button, Qt::NoModifier, widget->rect().center());
}

// QWidget::move() places the outer corner of the frame, while geometry() leaves the frame out.
// Taking the margins off gives back the point that was asked for: with a 2 pixel frame, a geometry
// at (102, 142) means a move to (100, 140). The window must have been shown before, or
// windowHandle() is still null.
QPoint placedAt(QWidget* window)
{
    const QMargins frame = window->windowHandle()->frameMargins();
    return window->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// A shown top-level window with one button in it. The member initialisers run before the
// constructor body, so the button exists when the layout takes it; the layout makes it a child of
// top, which then deletes it. Nothing else may delete the button.
struct Window
{
    Window()
    {
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(button);
        // The fixed size gives firstShowSizesTheArrow() known numbers: its text width is worked
        // out from these 200 pixels.
        button->setFixedSize(200, 40);
        top.move(100, 100);
        top.show();
    }
    QWidget top;
    RDropdownButton* button = new RDropdownButton;
};

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot ending in _data
// fills the table for the test of the same name, and cleanup() runs after each test and each row.
class TestRDropdownButton : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void construction();
    void press_data();
    void press();
    void clicksKeepOneCheckMark();
    void checkableOff();
    void findActionById_data();
    void findActionById();
    void selectAction();
    void currentData();
    void setActionProperty();
    void subActionNeedsItsParent();
    void receiverOnlyWhenGiven();
    void uncheckStaysUnchecked();
    void firstShowSizesTheArrow();
    void arrowImages();
    void leftIcon();
    void realClicks();
};

void TestRDropdownButton::cleanup()
{
    // The application and its sheet are shared by all tests in this program, so a sheet left
    // behind by one would change sizes and colours in the next.
    qApp->setStyleSheet(QString());
}

// The state of a button that was never shown and has no actions: the menu already exists as its
// child, and the queries answer with null or an invalid value.
void TestRDropdownButton::construction()
{
    RDropdownButton button;
    RMenu* menu = menuOf(&button);
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), &button);
    QVERIFY(button.getActionList().isEmpty());
    QVERIFY(!button.currentAction());
    QVERIFY(!button.getCurrentData(QStringLiteral("id")).isValid());
    // Without this attribute a QWidget subclass does not paint the background that a style sheet
    // gives it.
    QVERIFY(button.testAttribute(Qt::WA_StyledBackground));
    const QList<QLabel*> labels = labelsOf(&button);
    QCOMPARE(labels.size(), 3);
    // isHidden() tells whether the label itself was hidden. isVisible() would be false for all
    // three labels here, as their parent is not shown.
    QVERIFY(labels.at(0)->isHidden());
    // The text and the arrow cover much of the button. Letting the mouse through makes a press on
    // them land on the button itself.
    QVERIFY(labels.at(1)->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(labels.at(2)->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The three outcomes of a press by the number of visible actions: none does nothing but signal,
// exactly one is triggered at once without a menu, and two open the menu.
void TestRDropdownButton::press_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("triggeredFirst");
    // "a" an action, "-" a separator, "h" a hidden action.
    QTest::newRow("no action") << "" << false << 0;
    // The separator and the hidden action do not count, so this menu of three entries is handled
    // as a single action.
    QTest::newRow("one visible, a separator and a hidden one") << "-ah" << false << 1;
    QTest::newRow("two") << "aa" << true << 0;
}

// Builds the menu from the row's letters, then presses with the right and the left button.
// signal_click comes with a left press in each row, even when there is nothing to open or trigger.
void TestRDropdownButton::press()
{
    QFETCH(QString, actions);
    QFETCH(bool, opens);
    QFETCH(int, triggeredFirst);
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    RDropdownButton* button = window.button;
    QAction* first = nullptr;
    int n = 0;
    for (QChar kind : actions) {
        if (kind == QLatin1Char('-')) {
            button->addSeparator();
            continue;
        }
        QAction* action
            = button->addAction(QStringLiteral("Action %1").arg(++n), nullptr, nullptr, true);
        if (kind == QLatin1Char('h'))
            action->setVisible(false);
        else if (!first)
            first = action;
    }
    QSignalSpy clicks(button, &RDropdownButton::signal_click);
    // A spy needs a sender, and the row without actions has none. The pointer then stays null, and
    // the check of first below keeps it from being used.
    QScopedPointer<QSignalSpy> triggered(
        first ? new QSignalSpy(first, &QAction::triggered) : nullptr);

    // Done before the left press, while the counts are still zero, so a reaction to the wrong
    // button cannot be hidden by the right one.
    leftPress(button, Qt::RightButton);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!menuOf(button)->isVisible());

    leftPress(button);
    QCOMPARE(clicks.count(), 1);
    RMenu* menu = menuOf(button);
    // The menu shows within the press itself, so no waiting is needed. Its outer corner then lies
    // at the button's lower edge, moved right by two scaled pixels: with a ratio of 1 and a height
    // of 40, at (2, 40) in the button's coordinates.
    QCOMPARE(menu->isVisible(), opens);
    if (opens)
        QCOMPARE(
            placedAt(menu), button->mapToGlobal(QPoint(int(2 * DPIRatio()), button->height())));
    if (first) {
        // With two actions the press only opens the menu, so the first one must not have been
        // triggered.
        QCOMPARE(triggered->count(), triggeredFirst);
        if (triggeredFirst)
            QCOMPARE(triggered->first().at(0).toBool(), false);
        // A direct trigger leaves the check state alone.
        QVERIFY(!first->isChecked());
        QVERIFY(!button->currentAction());
    }
    // Takes the pop-up down before the window goes. On a menu that did not open this changes
    // nothing.
    menu->hide();
}

// Triggers actions directly, as a menu click would, and follows the mark through the top menu and
// one sub-menu. The button is not shown, because the check marks and the text do not depend on it.
void TestRDropdownButton::clicksKeepOneCheckMark()
{
    RDropdownButton button;
    QAction* a = button.addAction(
        QStringLiteral("Alpha"), nullptr, nullptr, QStringLiteral("id"), QStringLiteral("a"), true);
    QAction* b = button.addAction(
        QStringLiteral("Beta"), nullptr, nullptr, QStringLiteral("id"), QStringLiteral("b"), true);
    QAction* group = button.addAction(QStringLiteral("More"), nullptr, nullptr,
        QStringLiteral("id"), QStringLiteral("more"), false);
    // The first argument names the parent by its id, so the action called More has to be added
    // before its sub-actions.
    QAction* s1 = button.addSubAction(QStringLiteral("more"), QStringLiteral("Sub one"), nullptr,
        nullptr, QStringLiteral("id"), QStringLiteral("s1"));
    QAction* s2 = button.addSubAction(QStringLiteral("more"), QStringLiteral("Sub two"), nullptr,
        nullptr, QStringLiteral("id"), QStringLiteral("s2"));
    QVERIFY(s1 && s2);
    // The first sub-action gave its parent a menu, and the second joins that same menu instead of
    // getting another.
    QCOMPARE(group->menu(), s1->parentWidget());
    QCOMPARE(s2->parentWidget(), s1->parentWidget());
    // The list holds the top level only, in the order of adding. The sub-actions are reached
    // through the menu of their parent.
    QCOMPARE(button.getActionList(), QList<QAction*>({ a, b, group }));

    // One character for each action in the order a, b, group, s1, s2, with x for a checked one. A
    // single comparison so proves both where the mark is and that there is no second one: ".x..."
    // is Beta alone.
    auto checked = [&] {
        QString marks;
        for (QAction* action : { a, b, group, s1, s2 })
            marks += action->isChecked() ? QLatin1Char('x') : QLatin1Char('.');
        return marks;
    };
    a->trigger();
    QCOMPARE(checked(), QStringLiteral("x...."));
    QCOMPARE(button.currentAction(), a);
    QCOMPARE(textOf(&button), QStringLiteral("Alpha"));
    // A plain checkable QAction toggles when triggered, so repeating this on the checked action
    // would clear its mark. The step after the first comparison shows that the button keeps it.
    b->trigger();
    QCOMPARE(checked(), QStringLiteral(".x..."));
    QCOMPARE(textOf(&button), QStringLiteral("Beta"));
    // A click on the checked one keeps it.
    b->trigger();
    QCOMPARE(checked(), QStringLiteral(".x..."));
    QCOMPARE(button.currentAction(), b);
    // Into the sub-menu and back: one mark across both menus; sub-actions
    // leave the button's text.
    s1->trigger();
    QCOMPARE(checked(), QStringLiteral("...x."));
    QCOMPARE(button.currentAction(), s1);
    QCOMPARE(textOf(&button), QStringLiteral("Beta"));
    s2->trigger();
    QCOMPARE(checked(), QStringLiteral("....x"));
    a->trigger();
    // Coming back from the sub-menu has to clear a mark in a menu other than the one clicked,
    // which an exclusive group for each menu would miss.
    QCOMPARE(checked(), QStringLiteral("x...."));
    // The name is whatever the current action holds under the given property, here the id it was
    // added with.
    QCOMPARE(button.currentActionName(QStringLiteral("id")), QStringLiteral("a"));
}

// Without check marks the button works as a plain command menu: actions still fire, but none
// becomes current and the text stays as set.
void TestRDropdownButton::checkableOff()
{
    RDropdownButton button;
    button.setText(QStringLiteral("Pick"));
    // Set before the actions are added, and it wins over the true that each addAction() call
    // passes at its end.
    button.setActionCheckable(false);
    QAction* a = button.addAction(QStringLiteral("Alpha"), nullptr, nullptr, true);
    QAction* b = button.addAction(QStringLiteral("Beta"), nullptr, nullptr, true);
    QVERIFY(!a->isCheckable());
    QVERIFY(!b->isCheckable());
    QSignalSpy triggered(a, &QAction::triggered);
    a->trigger();
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!a->isChecked());
    QVERIFY(!button.currentAction());
    QCOMPARE(textOf(&button), QStringLiteral("Pick"));
}

// The second column holds the text of the action to be found, and an empty one means that null is
// expected.
void TestRDropdownButton::findActionById_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("found");
    // The stored id is " ID1 ", so this matches only if both sides are trimmed and compared
    // without regard to case.
    QTest::newRow("trimmed, any case") << "id1"
                                       << "First";
    QTest::newRow("as stored") << " ID1 "
                               << "First";
    // The second action has a name as well as an id, and this row goes by the name.
    QTest::newRow("by name") << "ALPHA"
                             << "Second";
    // Equals the third action's id "gamma" apart from case, so the search has to go on past the
    // actions that do not match.
    QTest::newRow("a later name") << "Gamma"
                                  << "Third";
    QTest::newRow("id of the second") << "beta"
                                      << "Second";
    QTest::newRow("empty finds nothing") << ""
                                         << "";
    // Trimmed, this is the empty text again and has to end the same way.
    QTest::newRow("blank finds nothing") << "  "
                                         << "";
    QTest::newRow("sub-actions are not searched") << "inner"
                                                  << "";
    // Differs from the stored id in its last character only, so a match on a common beginning
    // would be caught.
    QTest::newRow("none") << "id2"
                          << "";
}

// One set of actions serves all rows. They differ in what they carry: an id only, a name and an
// id, neither, and a name that clashes with another action's id.
void TestRDropdownButton::findActionById()
{
    QFETCH(QString, id);
    QFETCH(QString, found);
    RDropdownButton button;
    button.addAction(QStringLiteral("First"), nullptr, nullptr, QStringLiteral("id"),
        QStringLiteral(" ID1 "), false);
    QAction* second = button.addAction(QStringLiteral("Second"), nullptr, nullptr,
        QStringLiteral("name"), QStringLiteral("alpha"), false);
    // addAction() takes one property, so the second one is set by hand.
    second->setProperty("id", QStringLiteral("beta"));
    // With neither id nor name, its missing properties read as empty text. A search that compared
    // empty with empty would return this action; the empty and blank rows show that it does not.
    button.addAction(QStringLiteral("Nameless"), nullptr, nullptr, false);
    // Its name matches "id1" too, but the first action comes first.
    QAction* third = button.addAction(QStringLiteral("Third"), nullptr, nullptr,
        QStringLiteral("name"), QStringLiteral("id1"), false);
    third->setProperty("id", QStringLiteral("gamma"));
    // The parent is looked up by the id "beta" set above, so this must come after it. The check
    // matters for the row "inner": it is only worth something if the sub-action really exists.
    QVERIFY(button.addSubAction(QStringLiteral("beta"), QStringLiteral("Inner"), nullptr, nullptr,
        QStringLiteral("id"), QStringLiteral("inner")));
    QAction* action = button.findActionById(id);
    if (found.isEmpty())
        QVERIFY(!action);
    else
        QCOMPARE(action ? action->text() : QStringLiteral("(null)"), found);
}

// Selecting by index or by id acts like a click: the action is checked, triggered once and made
// current. An unknown target changes nothing.
void TestRDropdownButton::selectAction()
{
    RDropdownButton button;
    QAction* a = button.addAction(
        QStringLiteral("Alpha"), nullptr, nullptr, QStringLiteral("id"), QStringLiteral("a"), true);
    QAction* b = button.addAction(
        QStringLiteral("Beta"), nullptr, nullptr, QStringLiteral("id"), QStringLiteral("b"), true);
    QSignalSpy triggeredA(a, &QAction::triggered);
    QSignalSpy triggeredB(b, &QAction::triggered);

    // With two actions the valid indexes are 0 and 1, so these are the nearest values outside at
    // either end.
    button.selectAction(-1);
    button.selectAction(2);
    button.selectAction(QStringLiteral("c"));
    QVERIFY(!a->isChecked() && !b->isChecked());
    QCOMPARE(triggeredA.count() + triggeredB.count(), 0);
    QVERIFY(!button.currentAction());

    button.selectAction(1);
    QVERIFY(b->isChecked());
    QCOMPARE(triggeredB.count(), 1);
    // The signal carries the state after the change, so a receiver already sees the action as
    // checked.
    QCOMPARE(triggeredB.first().at(0).toBool(), true);
    QCOMPARE(button.currentAction(), b);
    QCOMPARE(textOf(&button), QStringLiteral("Beta"));

    // The id is trimmed and its case ignored, so this finds "a". Beta loses its mark in the same
    // step.
    button.selectAction(QStringLiteral(" A "));
    QVERIFY(a->isChecked());
    QVERIFY(!b->isChecked());
    QCOMPARE(triggeredA.count(), 1);
    QCOMPARE(button.currentAction(), a);
}

// The value is stored on the action under a key of the caller's choice and read back from the
// current action, so before a selection there is nothing to read.
void TestRDropdownButton::currentData()
{
    RDropdownButton button;
    button.addAction(QStringLiteral("Alpha"), nullptr, nullptr, QStringLiteral("rate"), 25, false);
    QVERIFY(!button.getCurrentData(QStringLiteral("rate")).isValid());
    QVERIFY(button.currentActionName(QStringLiteral("rate")).isEmpty());
    button.selectAction(0);
    QCOMPARE(button.getCurrentData(QStringLiteral("rate")).toInt(), 25);
    // The same number asked for as text: the stored 25 becomes "25".
    QCOMPARE(button.currentActionName(QStringLiteral("rate")), QStringLiteral("25"));
    QVERIFY(!button.getCurrentData(QStringLiteral("other")).isValid());
}

void TestRDropdownButton::setActionProperty()
{
    RDropdownButton button;
    QAction* a = button.addAction(QStringLiteral("Alpha"), nullptr, nullptr, false);
    QAction* b = button.addAction(QStringLiteral("Beta"), nullptr, nullptr, QStringLiteral("name"),
        QStringLiteral("second"), false);
    // This action was given neither an id nor a name, so only its text Alpha can match, again
    // trimmed and in any case. The next call finds its action by name.
    button.setActionProperty(QStringLiteral(" alpha "), QStringLiteral("p"), 1);
    button.setActionProperty(QStringLiteral("SECOND"), QStringLiteral("p"), 2);
    QCOMPARE(a->property("p").toInt(), 1);
    QCOMPARE(b->property("p").toInt(), 2);

    LogCapture log;
    button.setActionProperty(QStringLiteral("k"), QStringLiteral("p"), 3);
    // Qt's debug stream puts quotes around strings, which is why the expected message has them. On
    // a failure the whole captured log is printed.
    QVERIFY2(log.contains(QStringLiteral(
                 "RDropdownButton::setActionProperty has no this action: \"k\" \"p\"")),
        qPrintable(log.messages().join(QLatin1Char('|'))));
    // The failed call must not have fallen back to one of the existing actions.
    QCOMPARE(a->property("p").toInt(), 1);
    QCOMPARE(b->property("p").toInt(), 2);
}

// With no such parent the call returns null and logs the id it looked for. Callers have to check
// the result before using it.
void TestRDropdownButton::subActionNeedsItsParent()
{
    RDropdownButton button;
    LogCapture log;
    QVERIFY(!button.addSubAction(
        QStringLiteral("x"), QStringLiteral("Inner"), nullptr, nullptr, QString(), QVariant()));
    QVERIFY(log.contains(QStringLiteral("Can not find action: \"x\"")));
}

// Qt logs a failed connect for a missing receiver or member; the button
// connects only what it is given.
void TestRDropdownButton::receiverOnlyWhenGiven()
{
    RDropdownButton button;
    // A timer makes a handy receiver: start() is a slot, and isActive() tells at once whether it
    // was called, with no event loop needed.
    QTimer timer;
    LogCapture log;
    QAction* plain = button.addAction(QStringLiteral("Plain"), nullptr, nullptr, false);
    // A receiver without a member counts as not given, and is neither connected nor reported.
    QAction* halfGiven = button.addAction(QStringLiteral("Half"), &timer, nullptr, false);
    QAction* wired = button.addAction(QStringLiteral("Wired"), &timer, SLOT(start()), false);
    button.addAction(QStringLiteral("Parent"), nullptr, nullptr, QStringLiteral("id"),
        QStringLiteral("p"), false);
    QAction* sub = button.addSubAction(
        QStringLiteral("p"), QStringLiteral("Sub"), nullptr, nullptr, QString(), QVariant());
    // Checked before any trigger, because a failed connect is logged at the time of the call.
    QVERIFY2(log.messages().isEmpty(), qPrintable(log.messages().join(QLatin1Char('|'))));
    // The three unconnected actions go first. Once the wired one has started the timer, isActive()
    // could no longer tell whether one of them had done so too.
    plain->trigger();
    halfGiven->trigger();
    sub->trigger();
    QVERIFY(!timer.isActive());
    wired->trigger();
    QVERIFY(timer.isActive());
}

// Unchecking used to end in the exclusive slot, which checked the action
// again.
void TestRDropdownButton::uncheckStaysUnchecked()
{
    RDropdownButton button;
    QAction* a = button.addAction(
        QStringLiteral("Alpha"), nullptr, nullptr, QStringLiteral("id"), QStringLiteral("a"), true);
    QAction* b = button.addAction(
        QStringLiteral("Beta"), nullptr, nullptr, QStringLiteral("id"), QStringLiteral("b"), true);
    QSignalSpy triggeredA(a, &QAction::triggered);
    QSignalSpy triggeredB(b, &QAction::triggered);
    button.selectAction(QStringLiteral("a"));
    QCOMPARE(triggeredA.count(), 1);

    // Unchecking leaves no mark at all, yet the action stays the current one. No triggered signal
    // is sent, although the last argument is true.
    button.setActionChecked(QStringLiteral("a"), false, true);
    QVERIFY(!a->isChecked());
    QVERIFY(!b->isChecked());
    QCOMPARE(button.currentAction(), a);
    QCOMPARE(triggeredA.count(), 1);

    // With false as the last argument the mark, the current action and the text all move, but
    // receivers of triggered hear nothing.
    button.setActionChecked(QStringLiteral("b"), true, false);
    QVERIFY(b->isChecked());
    QCOMPARE(button.currentAction(), b);
    QCOMPARE(triggeredB.count(), 0);
    QCOMPARE(textOf(&button), QStringLiteral("Beta"));

    // The same change with true does trigger, which takes the count for Alpha from 1 to 2.
    button.setActionChecked(QStringLiteral("a"), true, true);
    QVERIFY(a->isChecked());
    QVERIFY(!b->isChecked());
    QCOMPARE(triggeredA.count(), 2);
    QCOMPARE(button.currentAction(), a);

    button.setActionChecked(QStringLiteral("nothing"), true, true);
    QCOMPARE(button.currentAction(), a);
}

void TestRDropdownButton::firstShowSizesTheArrow()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    const QList<QLabel*> labels = labelsOf(window.button);
    QCOMPARE(labels.at(2)->size(), QSize(32, 32));
    // The text label gives up one and a half times the arrow's width: 32 * 3 / 2 = 48 leaves 152
    // here, and below 20 * 3 / 2 = 30 leaves 120.
    QCOMPARE(labels.at(1)->width(), 200 - 48);
    QCOMPARE(arrowOf(window.button),
        fittedImage(QStringLiteral(":/Skin/Control/download_0.svg"), QSize(32, 32)));

    // A size set before the first show is kept.
    RDropdownButton sized;
    // Has to come before show(), since the first show is where the default size would otherwise be
    // put in.
    sized.setIconSize(20, 16);
    sized.resize(150, 40);
    sized.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sized));
    QCOMPARE(labelsOf(&sized).at(2)->size(), QSize(20, 16));
    QCOMPARE(labelsOf(&sized).at(1)->width(), 150 - 30);
}

void TestRDropdownButton::arrowImages()
{
    Window window;
    RDropdownButton* button = window.button;
    // Given before the first show and without a disabled image, so the show itself has to bring up
    // the normal one.
    button->setIcon(QStringLiteral(":/Skin/Control/folder_0.svg"),
        QStringLiteral(":/Skin/Control/folder_1.svg"), QString());
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    const QSize size(32, 32);
    const QImage normal = fittedImage(QStringLiteral(":/Skin/Control/folder_0.svg"), size);
    const QImage hover = fittedImage(QStringLiteral(":/Skin/Control/folder_1.svg"), size);
    // If the two pictures were equal, the hover checks below would pass even if the image never
    // changed.
    QVERIFY(normal != hover);
    QCOMPARE(arrowOf(button), normal);
    widgettest::hover(button);
    QCOMPARE(arrowOf(button), hover);
    widgettest::unhover(button);
    QCOMPARE(arrowOf(button), normal);

    // Set after the first show, new images show at once.
    button->setIcon(QStringLiteral(":/Skin/Control/download_0.svg"),
        QStringLiteral(":/Skin/Control/download_1.svg"),
        QStringLiteral(":/Skin/Control/download_2.svg"));
    const QImage disabled = fittedImage(QStringLiteral(":/Skin/Control/download_2.svg"), size);
    QCOMPARE(arrowOf(button), fittedImage(QStringLiteral(":/Skin/Control/download_0.svg"), size));

    // Disabled: the disabled image, through enter and leave.
    button->setEnabled(false);
    // The qualified call asks QWidget itself, so it is the widget's real state that is tested.
    QVERIFY(!button->QWidget::isEnabled());
    QCOMPARE(arrowOf(button), disabled);
    widgettest::hover(button);
    QCOMPARE(arrowOf(button), disabled);
    widgettest::unhover(button);
    QCOMPARE(arrowOf(button), disabled);
    // Enabling brings the normal image back without another enter or leave.
    button->setEnabled(true);
    QCOMPARE(arrowOf(button), fittedImage(QStringLiteral(":/Skin/Control/download_0.svg"), size));

    LogCapture log;
    button->setIcon(QStringLiteral(":/no/such.svg"), QString(), QString());
    QVERIFY(log.contains(QStringLiteral("RDropdownButton can not load image: \":/no/such.svg\"")));
}

// The left icon follows the pointer as the arrow does, but its label is shown only while it has an
// image.
void TestRDropdownButton::leftIcon()
{
    Window window;
    RDropdownButton* button = window.button;
    QLabel* left = labelsOf(button).at(0);
    button->setLeftIcon(QStringLiteral(":/Skin/Control/file_0.svg"),
        QStringLiteral(":/Skin/Control/file_1.svg"), QSize(16, 16));
    QVERIFY(!left->isHidden());
    // Equal limits fix the width at the icon's 16 pixels plus a scaled gap, cut to a whole number:
    // 18 at a ratio of 1, 19 at 1.5.
    QCOMPARE(left->minimumWidth(), 16 + int(2 * DPIRatio()));
    QCOMPARE(left->maximumWidth(), left->minimumWidth());
    const QImage normal = fittedImage(QStringLiteral(":/Skin/Control/file_0.svg"), QSize(16, 16));
    const QImage hover = fittedImage(QStringLiteral(":/Skin/Control/file_1.svg"), QSize(16, 16));
    QCOMPARE(left->pixmap(Qt::ReturnByValue).toImage(), normal);
    widgettest::hover(button);
    QCOMPARE(left->pixmap(Qt::ReturnByValue).toImage(), hover);
    widgettest::unhover(button);
    QCOMPARE(left->pixmap(Qt::ReturnByValue).toImage(), normal);
    // An empty path takes the icon away and hides its label.
    button->setLeftIcon(QString(), QString(), QSize(16, 16));
    QVERIFY(left->isHidden());
}

// The menu opens under the pointer's click and a click on an entry checks
// it, unchecks the other and puts its text on the button.
void TestRDropdownButton::realClicks()
{
    REQUIRE_X11();
    Window window;
    RDropdownButton* button = window.button;
    QAction* a = button->addAction(QStringLiteral("Alpha"), nullptr, nullptr, true);
    QAction* b = button->addAction(QStringLiteral("Beta"), nullptr, nullptr, true);
    QVERIFY(QTest::qWaitForWindowExposed(&window.top));
    // Alpha is checked beforehand so that the click on Beta has a mark to remove.
    button->selectAction(0);
    QVERIFY(a->isChecked());
    RMenu* menu = menuOf(button);
    QSignalSpy clicks(button, &RDropdownButton::signal_click);

    QVERIFY(xclick(button->mapToGlobal(button->rect().center())));
    QTRY_VERIFY(menu->isVisible());
    // A visible menu may not yet be mapped by the X server, and a click sent too early would miss
    // it.
    QTRY_VERIFY(menu->windowHandle() && menu->windowHandle()->isExposed());
    QCOMPARE(clicks.count(), 1);
    // The plain geometry serves here, because X11 puts no frame around a pop-up.
    QCOMPARE(menu->geometry().topLeft(),
        button->mapToGlobal(QPoint(int(2 * DPIRatio()), button->height())));

    // actionGeometry() is in the menu's own coordinates, while the click needs a point on the
    // screen.
    QVERIFY(xclick(menu->mapToGlobal(menu->actionGeometry(b).center())));
    // The click comes back through the X server and the event loop, so its effects have to be
    // waited for. Once Beta is checked, the remaining state can be compared directly.
    QTRY_VERIFY(!menu->isVisible());
    QTRY_VERIFY(b->isChecked());
    QVERIFY(!a->isChecked());
    QCOMPARE(button->currentAction(), b);
    QCOMPARE(textOf(button), QStringLiteral("Beta"));
}

// The include below brings in the meta-object code for the test class, which is needed here
// because a class with Q_OBJECT is declared in a source file.
WIDGET_TEST_MAIN(TestRDropdownButton)
#include "tst_rdropdownbutton.moc"
