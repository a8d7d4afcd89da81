// The rename dialog: it offers the name, returns the edited text as typed,
// and answers 1 for OK and 0 for Cancel.

#include "shell/rrenamedlg.h"
#include "shell/rtitlebar.h"
#include "widgets/controls/rlineedit.h"
#include "widgets/controls/rpushbutton.h"
#include "widgettest.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

// Drives a real rename dialog through its own buttons and line edit, with a fresh dialog named
// Holiday in each test. The tests that need an answer queue their input on a timer before calling
// exec(), because exec() blocks until a button ends the dialog.
class TestRRenameDlg : public QObject
{
    Q_OBJECT

private slots:
    void offersTheName();
    void okReturnsTheTextAsTyped();
    void cancel();
};

void TestRRenameDlg::offersTheName()
{
    RRenameDlg dialog(QStringLiteral("Holiday"));
    QCOMPARE(dialog.getTitleBar()->windowTitle(), QStringLiteral("  Rename Project Name"));
    QCOMPARE(dialog.getName(), QStringLiteral("Holiday"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.getBtn(0)->isVisible());
    QVERIFY(dialog.getBtn(1)->isVisible());
    QVERIFY(dialog.findChild<RLineEdit*>()->isVisible());
    QLabel* tip = nullptr;
    // The tip label is recognised by its default text, so the pointer has to be taken before
    // setRenameTip() replaces that text.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Rename your project"))
            tip = label;
    }
    QVERIFY(tip);
    dialog.setRenameTip(QStringLiteral("A new name"));
    QCOMPARE(tip->text(), QStringLiteral("A new name"));
}

void TestRRenameDlg::okReturnsTheTextAsTyped()
{
    RRenameDlg dialog(QStringLiteral("Holiday"));
    // The zero timer fires once exec() spins its event loop, so the typing and the click reach a
    // dialog that is already running.
    QTimer::singleShot(0, &dialog, [&] {
        auto* edit = dialog.findChild<RLineEdit*>();
        // Selecting everything first makes the typed keys replace Holiday instead of being added
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral(" My Project "));
        dialog.getBtn(0)->click();
    });
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.getName(), QStringLiteral(" My Project "));
}

void TestRRenameDlg::cancel()
{
    RRenameDlg dialog(QStringLiteral("Holiday"));
    QTimer::singleShot(0, &dialog, [&] { dialog.getBtn(1)->click(); });
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(dialog.getName(), QStringLiteral("Holiday"));
}

WIDGET_TEST_MAIN(TestRRenameDlg)
#include "tst_rrenamedlg.moc"
