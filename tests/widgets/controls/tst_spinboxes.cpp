// RSpinBox and RDoubleSpinBox: their themed look as painted, their value
// signals, the silent setter, and a theme switch over many boxes and time
// fields (RTimeEdit, which shares their look).

#include "eventcounter.h"
#include "logcapture.h"
#include "widgets/controls/rdoublespinbox.h"
#include "widgets/controls/rspinbox.h"
#include "widgets/controls/rtimeedit.h"
#include "widgets/controls/spinboxstyle_p.h"
#include "widgets/rapptheme.h"
#include "widgettest.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimeEdit>

#include <memory>

namespace {

using widgettest::near;
using widgettest::pixelAt;

// The order is relied on: kindName() indexes its names by these values, and the theme switch test
// casts 0, 1 and 2 to a Kind to take the kinds in turn.
enum Kind
{
    IntBox,
    DoubleBox,
    TimeEdit
};

// The array must hold one name per Kind, in the enum's order, as the index is not checked.
const char* kindName(Kind kind)
{
    const char* names[] = { "int", "double", "time" };
    return names[kind];
}

// The order matches the array of names in themedLook_data(), which is indexed by these values.
enum Look
{
    Normal,
    Hovered,
    Focused,
    Disabled
};

// With a parent the box belongs to it; with null, as in silentSetter(), the caller has to delete
// it. The kind fixes the concrete type, which that test's static_casts depend on.
QAbstractSpinBox* makeBox(Kind kind, QWidget* parent)
{
    if (kind == IntBox)
        return new RSpinBox(parent);
    if (kind == TimeEdit)
        return new RTimeEdit(QTime(12, 34, 56), parent);
    return new RDoubleSpinBox(parent);
}

RAppTheme* theme()
{
    return RAppTheme::instance();
}

// Whether some pixel of the image's middle row, left of its buttons, has
// the colour.
bool rowHas(const QImage& image, const QColor& colour, int tolerance = 2)
{
    // One row through the middle is enough to cross the digits, and it stays clear of the top and
    // bottom borders.
    const int y = image.height() / 2;
    for (int x = 0; x < image.width() - 24; ++x)
        if (near(image.pixelColor(x, y), colour, tolerance))
            return true;
    return false;
}

} // namespace

// addColumn and QFETCH carry their values in a QVariant, which needs both enums declared as
// metatypes. The declarations have to stand outside any namespace.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Look)

class TestSpinBoxes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void themedLook_data();
    void themedLook();
    void sheetParsesForEverySelector_data();
    void sheetParsesForEverySelector();
    void intTextSignal_data();
    void intTextSignal();
    void doubleValueSignal_data();
    void doubleValueSignal();
    void typedUnderGermanLocale();
    void silentSetter_data();
    void silentSetter();
    void construction();
    void themeSwitchRestylesEachBoxOnce();
};

// The default locale and the theme belong to the whole process. Putting them back after each row
// keeps a German or light-theme row from changing the next one, also when it failed halfway.
void TestSpinBoxes::cleanup()
{
    QLocale::setDefault(QLocale::c());
    widgettest::restoreDarkTheme();
}

void TestSpinBoxes::themedLook_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("themeType");
    QTest::addColumn<Look>("look");

    // Three kinds, two themes and four looks make 24 rows, named for example "int dark hovered".
    for (Kind kind : { IntBox, DoubleBox, TimeEdit }) {
        for (ThemeType type : { DarkTheme, LightTheme }) {
            for (Look look : { Normal, Hovered, Focused, Disabled }) {
                const char* names[] = { "normal", "hovered", "focused", "disabled" };
                QTest::addRow(
                    "%s %s %s", kindName(kind), type == DarkTheme ? "dark" : "light", names[look])
                    << kind << int(type) << look;
            }
        }
    }
}

// The field, its border and its text take the theme's colours in each
// state: read back from what the box paints.
void TestSpinBoxes::themedLook()
{
    QFETCH(Kind, kind);
    QFETCH(int, themeType);
    QFETCH(Look, look);

    // Set before the box is built and before any colour is read, so box and expectations use the
    // same theme.
    theme()->setTheme(ThemeType(themeType));
    QWidget window;
    // Takes the focus, so that the box is not painted as focused in the other states.
    auto* sink = new QLineEdit(&window);
    sink->setGeometry(0, 0, 100, 28);
    QAbstractSpinBox* box = makeBox(kind, &window);
    box->setGeometry(10, 40, 120, 32);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A widget gets keyboard focus in an active window only; without this the Focused row would
    // wait in vain.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    sink->setFocus();

    const QColor field = theme()->forgroundColor();
    const QColor border = theme()->borderColor();
    // Start from the normal look; each case below changes what differs in its state.
    QColor background = field;
    QColor edge = border;
    int edgeWidth = 1;
    switch (look) {
    case Normal:
        break;
    case Hovered:
        // From outside the box in, as the pointer comes.
        QTest::mouseMove(window.windowHandle(), QPoint(190, 90));
        QTest::mouseMove(window.windowHandle(), box->geometry().center());
        QTRY_VERIFY(box->underMouse());
        background = theme()->hoverColor(field, true);
        edge = theme()->borderHoverColor();
        break;
    case Focused:
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Focus changes the border's colour and doubles its width, but leaves the background as it
        // was.
        edge = theme()->borderSelectedColor();
        edgeWidth = 2;
        break;
    case Disabled:
        box->setEnabled(false);
        // A disabled box takes the same colour for field and border, so no edge can be seen
        // between them; the check after the border loop allows for that.
        background = theme()->hoverColor(border, false);
        edge = theme()->hoverColor(border, false);
        break;
    }
    // Lets pending style and paint events run before the box is grabbed.
    QCoreApplication::processEvents();
    const QImage image = box->grab().toImage();
    const int middle = image.height() / 2;
    // Walks in from the left edge along the middle row, away from the corners: x 0 for the normal
    // border, x 0 and 1 for the focused one.
    for (int x = 0; x < edgeWidth; ++x)
        QVERIFY2(near(image.pixelColor(x, middle), edge),
            qPrintable(QStringLiteral("%1 at x %2")
                           .arg(image.pixelColor(x, middle).name(), QString::number(x))));
    // The pixel after the border must differ from it, or the border would be wider than stated.
    // The background itself is read one pixel further in, at x 2 or, when focused, x 3.
    QVERIFY(!near(image.pixelColor(edgeWidth, middle), edge, 0) || edge == background);
    QVERIFY2(near(image.pixelColor(edgeWidth + 1, middle), background),
        qPrintable(image.pixelColor(edgeWidth + 1, middle).name()));
    // The digits: the theme's text colour, or its darker form when disabled.
    const QColor text = look == Disabled ? theme()->hoverColor(theme()->textColor(), false)
                                         : theme()->textColor();
    // Glyph edges blend into the field, so the digits are matched with a wider tolerance than the
    // flat areas.
    QVERIFY2(rowHas(image, text, 24), qPrintable(text.name()));
}

void TestSpinBoxes::sheetParsesForEverySelector_data()
{
    QTest::addColumn<QString>("selector");

    QTest::newRow("QSpinBox") << QStringLiteral("QSpinBox");
    QTest::newRow("QDoubleSpinBox") << QStringLiteral("QDoubleSpinBox");
    QTest::newRow("QTimeEdit") << QStringLiteral("QTimeEdit");
    QTest::newRow("QDateTimeEdit") << QStringLiteral("QDateTimeEdit");
}

// The one template serves the spin boxes and the time and date editors:
// Qt reads every rule of it without a complaint, and it paints the field.
void TestSpinBoxes::sheetParsesForEverySelector()
{
    QFETCH(QString, selector);

    // Plain Qt widgets, so what is tested is the sheet alone and not what the project's own
    // classes add to it.
    std::unique_ptr<QAbstractSpinBox> field;
    if (selector == QLatin1String("QSpinBox"))
        field.reset(new QSpinBox);
    else if (selector == QLatin1String("QDoubleSpinBox"))
        field.reset(new QDoubleSpinBox);
    else if (selector == QLatin1String("QTimeEdit"))
        field.reset(new QTimeEdit);
    else
        field.reset(new QDateTimeEdit);
    field->resize(160, 32);

    for (auto arrows :
        { reelkit::SpinArrowRule::HoverImage, reelkit::SpinArrowRule::DisabledOpacity }) {
        // Opened before the sheet is set, as Qt reports a sheet it cannot read as a logged warning
        // and not through a return value.
        LogCapture log;
        field->setStyleSheet(reelkit::spinBoxStyleSheet(selector, arrows, theme()));
        // Painting in both states makes Qt use the rules for each. The loop ends with the field
        // disabled, which the first colour check below depends on.
        for (bool enabled : { true, false }) {
            field->setEnabled(enabled);
            QVERIFY(!field->grab().isNull());
        }
        QVERIFY2(log.messages().isEmpty(), qPrintable(log.messages().join(QLatin1Char('\n'))));
        // x 3 is just inside the border and y 16 is half of the 32 px height, so the pixel shows
        // the plain field.
        QVERIFY(near(pixelAt(field.get(), QPoint(3, 16)),
            theme()->hoverColor(theme()->borderColor(), false)));
        field->setEnabled(true);
        QVERIFY(near(pixelAt(field.get(), QPoint(3, 16)), theme()->forgroundColor()));
    }
}

void TestSpinBoxes::intTextSignal_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QString() << QString() << 42 << QStringLiteral("42");
    QTest::newRow("suffix") << QString() << QStringLiteral(" px") << 5 << QStringLiteral("5 px");
    QTest::newRow("prefix and suffix")
        << QStringLiteral("x") << QStringLiteral("%") << -3 << QStringLiteral("x-3%");
}

// The signal carries the text as shown, with prefix and suffix, not the bare number.
void TestSpinBoxes::intTextSignal()
{
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(int, value);
    QFETCH(QString, text);

    RSpinBox box;
    // QSpinBox starts at 0-99, where -3 would be clamped to 0.
    box.setRange(-100, 100);
    box.setPrefix(prefix);
    box.setSuffix(suffix);
    // Connected after prefix and suffix are set, since these change the text as well.
    QSignalSpy spy(&box, &RSpinBox::signalValueChanged);
    box.setValue(value);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), text);
}

void TestSpinBoxes::doubleValueSignal_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("emitted");
    QTest::addColumn<QString>("shown");

    QTest::newRow("C") << QStringLiteral("C") << QString() << QString() << 2.5 << 2.5
                       << QStringLiteral("2.5");
    QTest::newRow("C suffix") << QStringLiteral("C") << QString() << QStringLiteral(" s") << 2.5
                              << 2.5 << QStringLiteral("2.5 s");
    // "2,5" read with QString::toDouble would give 0.
    QTest::newRow("German") << QStringLiteral("de_DE") << QString() << QString() << 2.5 << 2.5
                            << QStringLiteral("2,5");
    // The box keeps one decimal: 7.26 is rounded to 7.3 before it is shown, and the signal carries
    // the rounded number, without the suffix.
    QTest::newRow("German suffix") << QStringLiteral("de_DE") << QString() << QStringLiteral(" s")
                                   << 7.26 << 7.3 << QStringLiteral("7,3 s");
    QTest::newRow("prefix") << QStringLiteral("C") << QStringLiteral("~") << QString() << 1.5 << 1.5
                            << QStringLiteral("~1.5");
    // 250 is clamped to the box's maximum of 99, and the signal reports what the box holds, not
    // what was asked for.
    QTest::newRow("beyond the maximum") << QStringLiteral("de_DE") << QString() << QString()
                                        << 250.0 << 99.0 << QStringLiteral("99,0");
}

void TestSpinBoxes::doubleValueSignal()
{
    QFETCH(QString, locale);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(double, value);
    QFETCH(double, emitted);
    QFETCH(QString, shown);

    // Set before the box is created: a later change of the default does not alter locale objects
    // that already exist.
    QLocale::setDefault(QLocale(locale));
    RDoubleSpinBox box(0, 99);
    box.setPrefix(prefix);
    box.setSuffix(suffix);
    QSignalSpy spy(&box, &RDoubleSpinBox::signalValueChanged);
    box.setValue(value);
    QCOMPARE(box.text(), shown);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), emitted);
}

// Typing a German decimal: every keystroke that changes the value reports
// the box's number, the last one 3.7.
void TestSpinBoxes::typedUnderGermanLocale()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    QWidget window;
    auto* box = new RDoubleSpinBox(0, 10, &window);
    box->setSuffix(QStringLiteral(" s"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    QSignalSpy spy(box, &RDoubleSpinBox::signalValueChanged);
    auto* edit = box->findChild<QLineEdit*>();
    QVERIFY(edit);
    // Selects the old number, so the keys replace it: "3" gives 3, the comma adds nothing to the
    // value, and "7" makes it 3.7.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("3,7"));
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).toDouble(), 3.7);
    QCOMPARE(box->value(), 3.7);
}

// A signal is expected in one case alone, when it is asked for and the box was not blocked. Unlike
// the sliders' setValueEx(), asking for signals does not lift a block the caller has set.
void TestSpinBoxes::silentSetter_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("emitSignals");
    QTest::addColumn<bool>("blockedBefore");
    QTest::addColumn<int>("emitted");

    for (Kind kind : { IntBox, DoubleBox }) {
        const char* name = kind == IntBox ? "int" : "double";
        QTest::addRow("%s emitting", name) << kind << true << false << 1;
        QTest::addRow("%s silent", name) << kind << false << false << 0;
        // The previous blocking state comes back: a blocked box stays blocked.
        QTest::addRow("%s silent while blocked", name) << kind << false << true << 0;
        QTest::addRow("%s emitting while blocked", name) << kind << true << true << 0;
    }
}

void TestSpinBoxes::silentSetter()
{
    QFETCH(Kind, kind);
    QFETCH(bool, emitSignals);
    QFETCH(bool, blockedBefore);
    QFETCH(int, emitted);

    std::unique_ptr<QAbstractSpinBox> box(makeBox(kind, nullptr));
    box->blockSignals(blockedBefore);
    // The two classes declare the signal with different arguments and the pointer is of their
    // common base, so the signals are named as strings and looked up at run time.
    QSignalSpy own(box.get(),
        kind == IntBox ? SIGNAL(signalValueChanged(QString)) : SIGNAL(signalValueChanged(double)));
    // Qt's own signal is watched too: a silent set must keep listeners of textChanged quiet, not
    // just those of the project's signal.
    QSignalSpy base(box.get(), SIGNAL(textChanged(QString)));
    if (kind == IntBox)
        static_cast<RSpinBox*>(box.get())->setValue(7, emitSignals);
    else
        static_cast<RDoubleSpinBox*>(box.get())->setValue(7.0, emitSignals);
    // The text must change even when nothing is emitted; 7.0 is shown with the double box's one
    // decimal.
    QCOMPARE(box->text(), kind == IntBox ? QStringLiteral("7") : QStringLiteral("7.0"));
    QCOMPARE(own.count(), emitted);
    QCOMPARE(base.count(), emitted);
    QCOMPARE(box->signalsBlocked(), blockedBefore);
}

// Checks what the constructors set up, including the one with a range. QDoubleSpinBox would start
// with two decimals, this box with one.
void TestSpinBoxes::construction()
{
    RSpinBox intBox;
    RDoubleSpinBox doubleBox;
    RDoubleSpinBox ranged(-2.5, 12.5);
    for (QAbstractSpinBox* box :
        { static_cast<QAbstractSpinBox*>(&intBox), static_cast<QAbstractSpinBox*>(&doubleBox),
            static_cast<QAbstractSpinBox*>(&ranged) }) {
        QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
        QVERIFY(box->testAttribute(Qt::WA_StyledBackground));
        QCOMPARE(box->minimumHeight(), 28);
    }
    QVERIFY(intBox.ignoreWheel);
    QVERIFY(doubleBox.ignoreWheel);
    QCOMPARE(doubleBox.decimals(), 1);
    QCOMPARE(ranged.minimum(), -2.5);
    QCOMPARE(ranged.maximum(), 12.5);
}

// 300 boxes and time fields on a shown page take the light theme's colours
// from one switch, each with exactly one re-polish; hovering and repaints
// then cause none.
void TestSpinBoxes::themeSwitchRestylesEachBoxOnce()
{
    theme()->setDarkTheme();
    QWidget window;
    auto* grid = new QGridLayout(&window);
    grid->setSpacing(2);
    QList<QAbstractSpinBox*> boxes;
    // Fills 15 rows of 20, taking the three kinds in turn, so index 0 is an int box and index 2 a
    // time field, which the last checks rely on.
    for (int i = 0; i < 300; ++i) {
        QAbstractSpinBox* box = makeBox(Kind(i % 3), &window);
        box->setFixedSize(60, 28);
        grid->addWidget(box, i / 20, i % 20);
        boxes << box;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Handles the style events of the first showing before the counters are installed, so they
    // start from zero.
    QCoreApplication::processEvents();

    // Each counter is allocated on its own, so the pointer given to installEventFilter() stays
    // valid while the vector grows. Declared after the window, the counters are destroyed first,
    // and Qt then drops them as filters.
    std::vector<std::unique_ptr<StyleChangeCounter>> counters;
    for (QAbstractSpinBox* box : qAsConst(boxes)) {
        counters.push_back(std::make_unique<StyleChangeCounter>());
        box->installEventFilter(counters.back().get());
    }
    const QString darkField = theme()->forgroundColor().name();
    theme()->setTheme(LightTheme);
    const QString lightField = theme()->forgroundColor().name();
    // With equal colours the two checks on each sheet below could not both hold or tell old from
    // new.
    QVERIFY(lightField != darkField);
    QCoreApplication::processEvents();
    for (int i = 0; i < boxes.size(); ++i) {
        QVERIFY2(boxes.at(i)->styleSheet().contains(lightField), qPrintable(QString::number(i)));
        // No trace of the dark field may remain, which would mean that the sheet was extended
        // instead of rebuilt.
        QVERIFY(!boxes.at(i)->styleSheet().contains(darkField));
        QCOMPARE(counters.at(i)->count, 1);
    }

    // Every seventh box is 43 of them, from 0 to 294. As 7 and 3 share no factor, all three kinds
    // get hovered.
    for (int i = 0; i < boxes.size(); i += 7)
        QTest::mouseMove(window.windowHandle(), boxes.at(i)->geometry().center());
    for (QAbstractSpinBox* box : qAsConst(boxes))
        box->repaint();
    QCoreApplication::processEvents();
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(counters.at(i)->count, 1);
    // A spin box and a time field, as painted.
    QVERIFY(qobject_cast<RTimeEdit*>(boxes.at(2)));
    // The pointer ended on box 294, so these two are painted in the normal state and show the
    // plain field colour, not the hovered one.
    for (int i : { 0, 2 })
        QVERIFY(near(pixelAt(boxes.at(i), QPoint(3, 14)), theme()->forgroundColor()));
}

WIDGET_TEST_MAIN(TestSpinBoxes)
#include "tst_spinboxes.moc"
