// Global hot keys. Under Xvfb the presses come from xdotool and a raw xcb
// connection of the test's own shows who holds a chord: its checked grab
// fails while a hot key holds the chord and succeeds once it is free.
// Elsewhere a hot key is a silent no-op. The chord table is checked without X.

#include "logcapture.h"
#include "platform/x11keychord_p.h"
#include "shell/qhotkey.h"
#include "waitfor.h"
#include "widgettest.h"
#include "x11rawclient.h"
#include "xdotool.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using reelkit::platform::chordToX11;
using reelkit::platform::X11KeyChord;

// QtTest keeps a column's values as QVariant, so the optional has to be a known metatype before
// chordTable_data() adds its column.
Q_DECLARE_METATYPE(std::optional<X11KeyChord>)

namespace {

// In the Latin-1 range an X keysym has the value of its character, so the letter itself can be
// passed to the raw client.
constexpr quint32 kKeysymH = 'h';
// Control is bit 4 and Mod1, the usual place of Alt, is bit 8. The chord table writes the same
// pair as 4 | 8.
constexpr quint16 kControlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

bool press(const QString& keys)
{
    return xdotool({ QStringLiteral("key"), keys });
}

} // namespace

// init() and cleanup() give every test function and data row its own sentinel hot key and raw
// client. The sentinel holds Ctrl+Alt+J for the whole test, so no case may use that chord for
// itself.
class TestQHotkey : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chordTable_data();
    void chordTable();
    void silentWithoutX11();

    void firesOnPressAndHoldsTheChord();
    void firesWithNumLockOn();
    void chordTakenByAnotherClient();
    void sharedChord();
    void slotDeletesHotkeys();
    void withoutAutoRegister();
    void deletedWithoutReset();
    void severalChordsAreRefused();

private:
    // Presses `keys`, then the sentinel chord, and waits for the sentinel:
    // X delivers in order, so whatever the first press fires has fired by
    // then.
    bool pressAndSettle(const QString& keys);

    // Null when the platform is not X11. The tests that use it therefore begin with REQUIRE_X11().
    std::unique_ptr<RawClient> m_raw;
    std::unique_ptr<QHotkey> m_sentinel;
    int m_sentinelCount = 0;
    // Set once a test has pressed Num Lock, so that cleanup() can undo it even if a later check
    // made the test return early.
    bool m_numLockOn = false;
};

void TestQHotkey::init()
{
    m_sentinelCount = 0;
    m_sentinel
        = std::make_unique<QHotkey>(QKeySequence(QStringLiteral("Ctrl+Alt+J")), true, nullptr);
    // The count is what pressAndSettle() watches. A test must not reset it between presses.
    connect(m_sentinel.get(), &QHotkey::activated, this, [this] { ++m_sentinelCount; });
    if (widgettest::onX11())
        m_raw = std::make_unique<RawClient>();
}

void TestQHotkey::cleanup()
{
    // Num Lock is a state of the X server and outlives the test. Left on, it would add a modifier
    // to the presses of the next test, so a second press toggles it back.
    if (m_numLockOn) {
        press(QStringLiteral("Num_Lock"));
        m_numLockOn = false;
    }
    m_sentinel.reset();
    m_raw.reset();
}

bool TestQHotkey::pressAndSettle(const QString& keys)
{
    // The count is read before either press, since the sentinel may fire as soon as its key
    // arrives. A false result means that a press failed or that the sentinel did not come in time,
    // not that the chord under test stayed silent.
    const int before = m_sentinelCount;
    if (!press(keys) || !press(QStringLiteral("ctrl+alt+j")))
        return false;
    return waitFor([&] { return m_sentinelCount > before; });
}

// The modifiers are the X mask bits: 1 Shift, 4 Control, 8 Mod1 for Alt and 64 Mod4 for Meta. A
// row with `none` expects an empty result, not a chord of zeros.
void TestQHotkey::chordTable_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<std::optional<X11KeyChord>>("chord");
    const auto chord = [](quint32 keysym, quint16 modifiers) {
        return std::optional<X11KeyChord>(X11KeyChord { keysym, modifiers });
    };
    const std::optional<X11KeyChord> none;
    QTest::newRow("letter, lower-cased") << "Ctrl+Alt+H" << chord('h', 4 | 8);
    QTest::newRow("shift and letter") << "Shift+A" << chord('a', 1);
    QTest::newRow("meta") << "Meta+Z" << chord('z', 64);
    QTest::newRow("digit") << "Ctrl+7" << chord('7', 4);
    QTest::newRow("punctuation") << "Ctrl+/" << chord('/', 4);
    // The capital is U+00C4 and the expected keysym 0xe4 is its small form, so lower-casing has to
    // reach past ASCII.
    QTest::newRow("latin-1 letter") << QStringLiteral("Alt+\u00c4") << chord(0xe4, 8);
    QTest::newRow("latin-1 sign") << QStringLiteral("Ctrl+\u00a7") << chord(0xa7, 4);
    QTest::newRow("F1") << "F1" << chord(0xffbe, 0);
    // The function keys are consecutive keysyms: F1 is 0xffbe, and F35 is 34 further on, 0xffe0.
    QTest::newRow("F35") << "Ctrl+F35" << chord(0xffe0, 4);
    QTest::newRow("home") << "Alt+Home" << chord(0xff50, 8);
    QTest::newRow("page down") << "Ctrl+PgDown" << chord(0xff56, 4);
    QTest::newRow("left") << "Ctrl+Shift+Left" << chord(0xff51, 4 | 1);
    QTest::newRow("delete") << "Ctrl+Del" << chord(0xffff, 4);
    QTest::newRow("escape") << "Esc" << chord(0xff1b, 0);
    QTest::newRow("empty") << "" << none;
    QTest::newRow("two chords") << "Ctrl+A, B" << none;
    QTest::newRow("modifier alone") << "Ctrl+Alt" << none;
    QTest::newRow("media key") << "Media Play" << none;
    QTest::newRow("outside latin-1") << QStringLiteral("Ctrl+\u0416") << none;
}

// PortableText keeps the parsing of names such as Ctrl independent of the locale. The first
// comparison returns from the test on a mismatch, so `got` is not read while empty; keysyms are
// compared as hexadecimal text so that a failure prints them as the table writes them.
void TestQHotkey::chordTable()
{
    QFETCH(QString, sequence);
    QFETCH(std::optional<X11KeyChord>, chord);
    const std::optional<X11KeyChord> got
        = chordToX11(QKeySequence(sequence, QKeySequence::PortableText));
    QCOMPARE(got.has_value(), chord.has_value());
    if (chord) {
        QCOMPARE(QString::number(got->keysym, 16), QString::number(chord->keysym, 16));
        QCOMPARE(got->modifiers, chord->modifiers);
    }
}

void TestQHotkey::silentWithoutX11()
{
    if (widgettest::onX11())
        QSKIP("the X11 cases cover this platform");
    // The hot keys live in an inner scope, so their destructors have run before the log is read
    // and must be silent as well. The sequence of two chords gives no message here, whereas on X11
    // it gives one.
    LogCapture log;
    {
        QHotkey hotkey(QKeySequence(QStringLiteral("Ctrl+Alt+H")), true, nullptr);
        QSignalSpy activated(&hotkey, &QHotkey::activated);
        hotkey.resetShortcut();
        hotkey.resetShortcut();
        QHotkey twoChords(QKeySequence(QStringLiteral("Ctrl+A, B")), true, nullptr);
        QCOMPARE(activated.count(), 0);
    }
    QCOMPARE(log.messages(), QStringList());
}

void TestQHotkey::firesOnPressAndHoldsTheChord()
{
    REQUIRE_X11();
    QVERIFY(m_raw->connected());
    // Shows that the chord is free beforehand. Without this the failed grabs below could be due to
    // some other client.
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt));
    QHotkey hotkey(QKeySequence(QStringLiteral("Ctrl+Alt+H")), true, nullptr);
    QSignalSpy activated(&hotkey, &QHotkey::activated);
    QVERIFY(!m_raw->canGrab(kKeysymH, kControlAlt));
    // An X grab matches the exact modifier state, so a chord that should also work with Caps Lock
    // on needs a second grab with the Lock bit.
    QVERIFY(!m_raw->canGrab(kKeysymH, kControlAlt | XCB_MOD_MASK_LOCK));
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+alt+h")));
    QCOMPARE(activated.count(), 1);
    // Another chord of the same key is not ours.
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+h")));
    QCOMPARE(activated.count(), 1);
    // The second call finds nothing left to release and must do no harm. The press further down
    // then reaches the sentinel alone, and the count stays at 1.
    hotkey.resetShortcut();
    hotkey.resetShortcut();
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt));
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+alt+h")));
    QCOMPARE(activated.count(), 1);
}

void TestQHotkey::firesWithNumLockOn()
{
    REQUIRE_X11();
    // Which modifier bit Num Lock has depends on the server's keyboard map, so it is asked for.
    // Zero would mean that it has none, and the checks below would prove nothing.
    const quint16 numLock = m_raw->numLockMask();
    QVERIFY(numLock != 0);
    QHotkey hotkey(QKeySequence(QStringLiteral("Ctrl+Alt+H")), true, nullptr);
    QSignalSpy activated(&hotkey, &QHotkey::activated);
    QVERIFY(!m_raw->canGrab(kKeysymH, kControlAlt | numLock));
    QVERIFY(press(QStringLiteral("Num_Lock")));
    m_numLockOn = true;
    QVERIFY(m_raw->modifierState() & numLock);
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+alt+h")));
    QCOMPARE(activated.count(), 1);
    // Shift is a real modifier and not a lock state: with it held the chord is a different one, so
    // the count must not grow.
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+shift+alt+h")));
    QCOMPARE(activated.count(), 1);
}

// The raw client takes the plain chord first, so the hot key created after it is refused. That
// must cost it the presses but leave no XCB error in the log.
void TestQHotkey::chordTakenByAnotherClient()
{
    REQUIRE_X11();
    QVERIFY(m_raw->grab(kKeysymH, kControlAlt));
    LogCapture log;
    QHotkey hotkey(QKeySequence(QStringLiteral("Ctrl+Alt+H")), true, nullptr);
    QSignalSpy activated(&hotkey, &QHotkey::activated);
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+alt+h")));
    QCOMPARE(activated.count(), 0);
    for (const QString& line : log.messages())
        QVERIFY2(!line.contains(QStringLiteral("XCB error")), qPrintable(line));
    // Nothing of ours stays behind: the variants taken before the refusal
    // (with Lock, NumLock) were let go.
    m_raw->ungrab(kKeysymH, kControlAlt);
    // The raw client never held this variant, so a failed grab here would point to a leftover of
    // the hot key, which is still alive.
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt | XCB_MOD_MASK_LOCK));
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt));
}

void TestQHotkey::sharedChord()
{
    REQUIRE_X11();
    auto first
        = std::make_unique<QHotkey>(QKeySequence(QStringLiteral("Ctrl+Alt+H")), true, nullptr);
    QHotkey second(QKeySequence(QStringLiteral("Ctrl+Alt+H")), true, nullptr);
    QSignalSpy firstActivated(first.get(), &QHotkey::activated);
    QSignalSpy secondActivated(&second, &QHotkey::activated);
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+alt+h")));
    QCOMPARE(firstActivated.count(), 1);
    QCOMPARE(secondActivated.count(), 1);

    // The chord belongs to both hot keys together. When one lets go the grab has to stay for the
    // other, which is why the second count goes on to 2 while the first stays at 1.
    first->resetShortcut();
    QVERIFY(!m_raw->canGrab(kKeysymH, kControlAlt));
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+alt+h")));
    QCOMPARE(firstActivated.count(), 1);
    QCOMPARE(secondActivated.count(), 2);

    // Deleting the reset one changes nothing; resetting the last frees the key.
    first.reset();
    QVERIFY(!m_raw->canGrab(kKeysymH, kControlAlt));
    second.resetShortcut();
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt));
}

void TestQHotkey::slotDeletesHotkeys()
{
    REQUIRE_X11();
    auto* first = new QHotkey(QKeySequence(QStringLiteral("Ctrl+Alt+H")), true, nullptr);
    QPointer<QHotkey> second
        = new QHotkey(QKeySequence(QStringLiteral("Ctrl+Alt+H")), true, nullptr);
    int secondFired = 0;
    connect(second, &QHotkey::activated, this, [&] { ++secondFired; });
    // The first one's slot deletes both before the second's turn comes.
    connect(first, &QHotkey::activated, this, [&] {
        // Both objects die inside the signal of the first one. The code that hands out a press
        // must therefore not touch a hot key again after its slot has run, nor go on to one that
        // has been deleted meanwhile.
        delete second;
        delete first;
    });
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+alt+h")));
    QVERIFY(second.isNull());
    QCOMPARE(secondFired, 0);
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt));
}

void TestQHotkey::withoutAutoRegister()
{
    REQUIRE_X11();
    // With false the constructor leaves the chord free, so the same press that counts once
    // elsewhere counts zero times here.
    QHotkey hotkey(QKeySequence(QStringLiteral("Ctrl+Alt+H")), false, nullptr);
    QSignalSpy activated(&hotkey, &QHotkey::activated);
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt));
    QVERIFY(pressAndSettle(QStringLiteral("ctrl+alt+h")));
    QCOMPARE(activated.count(), 0);
}

void TestQHotkey::deletedWithoutReset()
{
    REQUIRE_X11();
    {
        QHotkey hotkey(QKeySequence(QStringLiteral("Ctrl+Alt+H")), true, nullptr);
        QVERIFY(!m_raw->canGrab(kKeysymH, kControlAlt));
    }
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt));
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt | XCB_MOD_MASK_LOCK));
}

// One info message is expected and neither chord may be held: not Ctrl+Alt+H, and not the second
// one, a bare B, which would take that letter from every other client.
void TestQHotkey::severalChordsAreRefused()
{
    REQUIRE_X11();
    LogCapture log;
    QHotkey hotkey(QKeySequence(QStringLiteral("Ctrl+Alt+H, B")), true, nullptr);
    QCOMPARE(log.messages(QtInfoMsg).size(), 1);
    QVERIFY(m_raw->canGrab(kKeysymH, kControlAlt));
    QVERIFY(m_raw->canGrab('b', 0));
}

WIDGET_TEST_MAIN(TestQHotkey)
#include "tst_qhotkey.moc"
