// RLineEdit keeps its own light look in every state, also under the library
// style sheet, which colours line edits itself.

#include "widgets/controls/rlineedit.h"
#include "widgettest.h"

#include <QLineEdit>

namespace {

using widgettest::pixelAt;

} // namespace

// Puts an RLineEdit into one state per data row, with and without the application style sheet, and
// compares two pixels with the expected colours: the middle for the fill, the top edge for the
// border. Text colours are read from the palette instead, as glyph pixels are blended. The style
// sheet is state shared through qApp, so cleanup(), which Qt Test runs after each row and each
// plain test, takes it off again, also when a check has failed.
class TestLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void look_data();
    void look();
    void textColour();
};

void TestLineEdit::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestLineEdit::look_data()
{
    QTest::addColumn<bool>("librarySheet");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    for (bool sheet : { false, true }) {
        const char* under = sheet ? "rav.qss" : "no sheet";
        QTest::addRow("normal, %s", under)
            << sheet << "normal" << QColor("#FEFEFE") << QColor("#E0E0E0");
        QTest::addRow("focused, %s", under)
            << sheet << "focused" << QColor("#F8FBFF") << QColor("#4A90E2");
        QTest::addRow("hovered, %s", under)
            << sheet << "hovered" << QColor("#FEFEFE") << QColor("#B0B0B0");
        QTest::addRow("disabled, %s", under)
            << sheet << "disabled" << QColor("#F5F5F5") << QColor("#E8E8E8");
    }
}

void TestLineEdit::look()
{
    QFETCH(bool, librarySheet);
    QFETCH(QString, state);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);
    if (librarySheet)
        qApp->setStyleSheet(widgettest::librarySheet());
    QWidget window;
    window.resize(240, 60);
    auto* edit = new RLineEdit(&window);
    edit->setGeometry(10, 10, 200, 30);
    // The window's first focus goes elsewhere.
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 45, 50, 10);
    other->setFocus();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (state == QLatin1String("focused")) {
        edit->setFocus();
        // Focus is only held in an active window, hence the wait for activation before this.
        QVERIFY(edit->hasFocus());
    } else if (state == QLatin1String("hovered")) {
        // Styles take the hover state from this attribute, so the real pointer need not move.
        edit->setAttribute(Qt::WA_UnderMouse, true);
    } else if (state == QLatin1String("disabled")) {
        edit->setEnabled(false);
    }
    // The edit is 200 x 30 and empty: (100, 15) is its centre, (100, 0) its top edge far from the
    // corners.
    QCOMPARE(pixelAt(edit, QPoint(100, 15)), fill);
    QCOMPARE(pixelAt(edit, QPoint(100, 0)), border);
}

void TestLineEdit::textColour()
{
    qApp->setStyleSheet(widgettest::librarySheet());
    RLineEdit edit(QStringLiteral("text"));
    // The edit is not shown here, so without this call the sheet would not have reached its
    // palette yet.
    edit.ensurePolished();
    QCOMPARE(edit.palette().color(QPalette::Text), QColor("#333333"));
    edit.setEnabled(false);
    QCOMPARE(edit.palette().color(QPalette::Disabled, QPalette::Text), QColor("#999999"));
}

WIDGET_TEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
