// RHotKeyEditor: the rule that turns a key press into a combination, what
// the editor records from the keys it gets, and (on an X server) what it
// records from keys typed by xdotool.

#include "widgets/controls/hotkeyrule_p.h"
#include "widgets/controls/rhotkeyeditor.h"

#include "childprogram.h"
#include "eventcounter.h"
#include "waitfor.h"
#include "widgettest.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// A window holding the editor, another line edit and a window-wide Ctrl+S.
struct Host
{
    // Qt's default tab order follows the order of creation, so Tab goes from the editor to the
    // other line edit. tabMovesTheFocus() relies on this.
    Host()
    {
        window.resize(300, 100);
        editor = new RHotKeyEditor(&window);
        editor->setGeometry(10, 10, 200, 30);
        other = new QLineEdit(&window);
        other->setGeometry(10, 50, 200, 30);
        save = new QAction(QStringLiteral("Save"), &window);
        save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
        save->setShortcutContext(Qt::WindowShortcut);
        // Being the action's parent is not enough: the shortcut works only once the action has
        // been added to a widget.
        window.addAction(save);
    }

    // Returns false if the window never becomes active. The wait comes before the focus check
    // because a widget reports focus only while its window is active.
    bool activate()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        editor->setFocus();
        return editor->hasFocus();
    }

    // Held by value and parent of the three objects below, so destroying the host deletes them
    // too; none of them may be deleted separately.
    QWidget window;
    RHotKeyEditor* editor = nullptr;
    QLineEdit* other = nullptr;
    QAction* save = nullptr;
};

} // namespace

class TestHotKeyEditor : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void records_data();
    void records();
    void hostShortcutDoesNotTakeIt();
    void tabMovesTheFocus();
    void pressesAreSwallowedButFocus();
    void setHotKeyRoundTrips_data();
    void setHotKeyRoundTrips();
    void xdotoolKeys_data();
    void xdotoolKeys();
};

// An empty last column means that the press gives no combination. Keys and modifiers travel as
// plain integers and are cast back in rule().
void TestHotKeyEditor::rule_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("recorded");
    const int none = int(Qt::NoModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << false << "";
    QTest::newRow("Control alone")
        << int(Qt::Key_Control) << int(Qt::ControlModifier) << false << "";
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << int(Qt::AltModifier) << false << "";
    QTest::newRow("Meta alone") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << false << "";
    // The modifier keys are refused by their key code, whatever modifiers come with them: here
    // Super arrives with Meta, and AltGr below with none.
    QTest::newRow("Super alone (X11's Meta key)")
        << int(Qt::Key_Super_L) << int(Qt::MetaModifier) << false << "";
    QTest::newRow("AltGr alone") << int(Qt::Key_AltGr) << int(Qt::NoModifier) << false << "";
    QTest::newRow("no key") << 0 << int(Qt::ControlModifier) << false << "";
    QTest::newRow("unknown key") << int(Qt::Key_unknown) << int(Qt::ControlModifier) << false << "";
    // Ctrl+S would be a valid combination, so only the repeat flag can be the reason for refusing
    // it.
    QTest::newRow("auto-repeat") << int(Qt::Key_S) << int(Qt::ControlModifier) << true << "";
    // The keypad modifier has to be dropped, or the sequence would print as "Num+5" and differ
    // from the 5 in the main row.
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << false << "5";
    QTest::newRow("Ctrl+keypad 5")
        << int(Qt::Key_5) << int(Qt::ControlModifier | Qt::KeypadModifier) << false << "Ctrl+5";
    QTest::newRow("Ctrl+Shift+F") << int(Qt::Key_F) << ctrlShift << false << "Ctrl+Shift+F";
    QTest::newRow("Meta+F") << int(Qt::Key_F) << int(Qt::MetaModifier) << false << "Meta+F";
    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier) << false << "Alt+F4";
    // The key is already the shifted symbol, and Shift is still kept beside it.
    QTest::newRow("Shift+!") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << false << "Shift+!";
    // Escape is recorded like other keys; it neither clears nor cancels.
    QTest::newRow("plain Escape") << int(Qt::Key_Escape) << none << false << "Esc";
}

void TestHotKeyEditor::rule()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(QString, recorded);
    const QKeySequence sequence
        = reelkit::hotKeyForPress(key, Qt::KeyboardModifiers(modifiers), autoRepeat);
    // The portable form does not vary with the language or the platform, so the rows can hold
    // fixed text.
    QCOMPARE(sequence.toString(QKeySequence::PortableText), recorded);
    // Catches a sequence that prints as nothing and yet is not empty.
    QCOMPARE(sequence.isEmpty(), recorded.isEmpty());
}

void TestHotKeyEditor::records_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Ctrl+Shift+F") << int(Qt::Key_F) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << "Ctrl+Shift+F";
    QTest::newRow("Shift alone keeps the last")
        << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "Alt+X";
    QTest::newRow("a letter replaces it") << int(Qt::Key_Q) << int(Qt::NoModifier) << "Q";
}

void TestHotKeyEditor::records()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    RHotKeyEditor editor;
    // Starting from a known combination tells a press that records nothing from one that clears:
    // the Shift row must still show Alt+X, while the Q row must show Q.
    editor.set_hot_key(QStringLiteral("Alt+X"));
    QTest::keyPress(&editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The result is read after the release, so letting go of the keys must not change what the
    // press recorded.
    QTest::keyRelease(&editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(editor.text(), shown);
    QCOMPARE(editor.get_hot_key_str(), shown);
    QCOMPARE(editor.get_hot_key(), QKeySequence::fromString(shown, QKeySequence::PortableText));
}

// The window's Ctrl+S does not fire while the editor has the focus: the
// editor records it.
void TestHotKeyEditor::hostShortcutDoesNotTakeIt()
{
    Host host;
    QVERIFY(host.activate());
    QSignalSpy saved(host.save, &QAction::triggered);
    QTest::keyClick(host.editor, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(host.editor->text(), QStringLiteral("Ctrl+S"));
    QCOMPARE(saved.count(), 0);
    // Elsewhere in the window the shortcut works.
    host.other->setFocus();
    // Shows that the shortcut is live in this window; without it, the zero count above would also
    // pass for a shortcut that never fires.
    QTest::keyClick(host.other, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saved.count(), 1);
}

void TestHotKeyEditor::tabMovesTheFocus()
{
    Host host;
    QVERIFY(host.activate());
    // A recorded Tab would replace F2, so F2 still being there shows that plain Tab was left to
    // move the focus.
    host.editor->set_hot_key(QStringLiteral("F2"));
    QTest::keyClick(host.editor, Qt::Key_Tab);
    QVERIFY(host.other->hasFocus());
    QCOMPARE(host.editor->text(), QStringLiteral("F2"));
    host.editor->setFocus();
    // With Ctrl held, Tab is a combination like others: it is recorded and the focus stays.
    QTest::keyClick(host.editor, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(host.editor->hasFocus());
    QCOMPARE(host.editor->text(), QStringLiteral("Ctrl+Tab"));
}

void TestHotKeyEditor::pressesAreSwallowedButFocus()
{
    Host host;
    QVERIFY(host.activate());
    // The focus starts elsewhere, so that the click has to bring it to the editor.
    host.other->setFocus();
    host.editor->set_hot_key(QStringLiteral("Ctrl+Shift+F"));
    // The cursor is put at the opposite end from the click, so that any move would show.
    host.editor->setCursorPosition(0);
    const QPoint end(host.editor->width() - 5, host.editor->height() / 2);
    // The click goes to the native window, so the position is in window coordinates: (195, 15) in
    // the 200 by 30 editor, plus its corner (10, 10), is (205, 25).
    QTest::mouseClick(host.window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
        host.editor->geometry().topLeft() + end);
    QVERIFY(host.editor->hasFocus());
    // The base class would have moved the cursor to the click.
    QCOMPARE(host.editor->cursorPosition(), 0);
    QCOMPARE(host.editor->text(), QStringLiteral("Ctrl+Shift+F"));
}

void TestHotKeyEditor::setHotKeyRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl+Shift+F") << "Ctrl+Shift+F";
    QTest::newRow("Alt+F4") << "Alt+F4";
    QTest::newRow("Meta+F") << "Meta+F";
    QTest::newRow("Shift+!") << "Shift+!";
    QTest::newRow("empty") << "";
}

// Goes through both setters: the text sets the first editor, and the key sequence read from it
// sets the second. The empty row checks that no combination also survives the trip.
void TestHotKeyEditor::setHotKeyRoundTrips()
{
    QFETCH(QString, text);
    RHotKeyEditor editor;
    editor.set_hot_key(text);
    QCOMPARE(editor.get_hot_key_str(), text);
    QCOMPARE(editor.text(), text);
    RHotKeyEditor again;
    again.set_hot_key(editor.get_hot_key());
    QCOMPARE(again.get_hot_key_str(), text);
}

// The first column is in xdotool's own key names, the second in Qt's portable form.
void TestHotKeyEditor::xdotoolKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("ctrl+shift+f") << "ctrl+shift+f"
                                  << "Ctrl+Shift+F";
    QTest::newRow("ctrl+KP_5") << "ctrl+KP_5"
                               << "Ctrl+5";
    // Needs a keyboard layout on which Shift+1 types an exclamation mark, since the shifted symbol
    // is what gets recorded.
    QTest::newRow("shift+1") << "shift+1"
                             << "Shift+!";
    QTest::newRow("super+f") << "super+f"
                             << "Meta+F";
    // The Super key alone, as X11 names the Meta key, records nothing.
    QTest::newRow("super") << "super"
                           << "";
    // The window holds Ctrl+S; the editor still gets it.
    QTest::newRow("ctrl+s") << "ctrl+s"
                            << "Ctrl+S";
}

void TestHotKeyEditor::xdotoolKeys()
{
    REQUIRE_X11();
    QFETCH(QString, keys);
    QFETCH(QString, recorded);
    Host host;
    QVERIFY(host.activate());
    QSignalSpy saved(host.save, &QAction::triggered);
    EventCounter releases(QEvent::KeyRelease);
    // Installed before xdotool starts, so that no release is missed.
    host.editor->installEventFilter(&releases);
    const ChildResult typed = runChild(QStringLiteral("xdotool"), { QStringLiteral("key"), keys });
    QVERIFY2(typed.started && typed.exitCode == 0, typed.standardError.constData());
    // Every key typed is released last: then all of them have arrived.
    const int typedKeys = keys.count(QLatin1Char('+')) + 1;
    // xdotool may exit before its events reach this program. Waiting for the text would not do, as
    // the "super" row expects it to stay empty.
    QVERIFY(waitFor([&] { return releases.count >= typedKeys; }));
    QCOMPARE(host.editor->text(), recorded);
    // This matters for the ctrl+s row, where the window's own action would otherwise have fired.
    QCOMPARE(saved.count(), 0);
}

WIDGET_TEST_MAIN(TestHotKeyEditor)
#include "tst_hotkeyeditor.moc"
