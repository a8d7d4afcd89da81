// The progress dialog: it never blocks, its bar and count line follow the
// progress calls, a zero total leaves things be, the Cancel button asks
// first (the question is answered while it runs), hiding the button takes
// its row off the height once, and hideDialog clears the caller's pointer.

#include "shell/rmessagebox.h"
#include "shell/rprogressdlg.h"
#include "shell/rtitlebar.h"
#include "widgets/controls/rprogressbar.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rpanel.h"
#include "widgettest.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

RProgressBar* bar(RProgressDlg* dialog)
{
    return dialog->findChild<RProgressBar*>(QStringLiteral("progressBarForImport"));
}

// The line under the bar: the first "lbProgress" label after the bar.
QLabel* countLabel(RProgressDlg* dialog)
{
    // Several labels can carry this object name, so the name alone does not identify the line.
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>(QStringLiteral("lbProgress"));
    RProgressBar* progress = bar(dialog);
    for (QLabel* label : labels) {
        // Told apart by a minimum width above 0 and by sharing the bar's parent. A layout change
        // that touches either makes this return null.
        if (label->minimumWidth() > 0 && label->parentWidget() == progress->parentWidget())
            return label;
    }
    return nullptr;
}

RPushButton* ownCancel(RProgressDlg* dialog)
{
    // The object name is shared between dialog buttons, so the caption decides; a translated
    // caption would not be found.
    for (RPushButton* button : dialog->findChildren<RPushButton*>(QStringLiteral("BtnDialog"))) {
        if (button->text() == QStringLiteral("Cancel"))
            return button;
    }
    return nullptr;
}

// Answers the next message box once it shows.
void answerQuestion(int button)
{
    // The question runs its own event loop inside the click that raises it, so the answer must
    // come from a timer started beforehand. The timer has no parent and deletes itself after
    // answering.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, button] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<RMessageBox*>(widget);
            if (box && box->isVisible()) {
                // Stopped before the click, so that a tick arriving while the click is handled
                // cannot answer a second time.
                poll->stop();
                poll->deleteLater();
                box->getBtn(button)->click();
                // Leaves the loop at once, since the click may change the set of top-level
                // widgets.
                return;
            }
        }
    });
    poll->start();
}

} // namespace

// The dialog's exec() returns straight away, so most tests can keep the dialog on the stack and
// call its progress methods one after the other, reading the bar and the count line after each.
class TestRProgressDlg : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void madeWithoutParentAndExecReturns();
    void percentOfTheTotal();
    void countMode();
    void zeroTotal();
    void cancelButtonHeight();
    void cancelAsksFirst_data();
    void cancelAsksFirst();
    void hideDialog();
};

void TestRProgressDlg::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestRProgressDlg::madeWithoutParentAndExecReturns()
{
    QWidget owner;
    RProgressDlg dialog(&owner);
    // The widget passed in does not become the parent, so it will not delete the dialog; whoever
    // makes the dialog has to see to that.
    QVERIFY(!dialog.parent());
    QCOMPARE(dialog.getTitleBar()->windowTitle(), QStringLiteral("  Importing media files..."));
    // A return of 0 here is no answer from the user: the dialog is still open, as the next line
    // checks.
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(bar(&dialog)->maximum(), 100);
    QVERIFY(bar(&dialog)->isTextVisible());
    QVERIFY(!dialog.getFooterPanel()->isVisible());

    RProgressDlg titled(QStringLiteral("Exporting"), &owner);
    QCOMPARE(titled.getTitleBar()->windowTitle(), QStringLiteral("  Exporting"));
}

// Three different calls feed the same calculation, value x 100 / total, cut to a whole percent: 50
// of 200 is 25, 150 is 75, and 199 is 99.5, shown as 99.
void TestRProgressDlg::percentOfTheTotal()
{
    RProgressDlg dialog;
    dialog.setShowPercent(true);
    dialog.exec();
    QVERIFY(countLabel(&dialog)->isVisible());
    dialog.setProgressMax(200);
    dialog.setProgressEx(50);
    QCOMPARE(bar(&dialog)->value(), 25);
    QCOMPARE(countLabel(&dialog)->text(), QStringLiteral("25%"));
    // Only the first number moves the bar; the 3 and the 7 leave no trace in the value or the
    // text.
    dialog.setProgress(150.0, 3.0, 7.0, QVariantMap());
    QCOMPARE(bar(&dialog)->value(), 75);
    QCOMPARE(countLabel(&dialog)->text(), QStringLiteral("75%"));
    dialog.setProgressTitle(QStringLiteral("Clip 3"), 199);
    QCOMPARE(bar(&dialog)->value(), 99);
    QCOMPARE(countLabel(&dialog)->text(), QStringLiteral("99%"));
}

void TestRProgressDlg::countMode()
{
    RProgressDlg dialog;
    dialog.exec();
    // The arguments are the total, the current item and a ready percentage. The bar takes the 37
    // as given, and the line shows item and total as "3/8".
    dialog.progress(8, 3, 37, QStringLiteral("Importing 3 of 8"));
    QCOMPARE(bar(&dialog)->value(), 37);
    QCOMPARE(countLabel(&dialog)->text(), QStringLiteral("3/8"));
    // The line is shown only with the percent.
    QVERIFY(!countLabel(&dialog)->isVisible());
    // Switching this on changes what the line says as well as whether it shows: the next call
    // writes a percentage in place of "2/8".
    dialog.setShowPercent(true);
    dialog.progress(8, 2, 25);
    QCOMPARE(countLabel(&dialog)->text(), QStringLiteral("25%"));
}

void TestRProgressDlg::zeroTotal()
{
    RProgressDlg dialog;
    dialog.setShowPercent(true);
    dialog.exec();
    // No total has been set yet, and 40 reads as 40 percent, so the dialog starts out as if the
    // total were 100.
    dialog.setProgressEx(40);
    QCOMPARE(bar(&dialog)->value(), 40);
    // From here on the value calls do nothing: neither 70 nor 90 replaces the 40, in the bar or in
    // the text.
    dialog.setProgressMax(0);
    dialog.setProgressEx(70);
    dialog.setProgress(90.0, 0, 0, QVariantMap());
    QCOMPARE(bar(&dialog)->value(), 40);
    QCOMPARE(countLabel(&dialog)->text(), QStringLiteral("40%"));
    // A count of a total that is not above 0 reads 0 %.
    dialog.progress(0, 0, 0, QStringLiteral("Nothing to import"));
    QCOMPARE(countLabel(&dialog)->text(), QStringLiteral("0%"));
    // A negative total is treated like zero, whatever the current item is.
    dialog.progress(-3, 1, 0);
    QCOMPARE(countLabel(&dialog)->text(), QStringLiteral("0%"));
}

// The height changes only when the setting does. Two calls with false take off 20 pixels once, and
// two with true put them back once; otherwise repeated calls would let the dialog shrink or grow.
void TestRProgressDlg::cancelButtonHeight()
{
    RProgressDlg dialog;
    // Read before exec(), since the height is already adjusted on a dialog that has not been
    // shown.
    const int base = dialog.height();
    dialog.setShowCancelButton(false);
    QCOMPARE(dialog.height(), base - 20);
    dialog.setShowCancelButton(false);
    QCOMPARE(dialog.height(), base - 20);
    dialog.setShowCancelButton(true);
    QCOMPARE(dialog.height(), base);
    dialog.setShowCancelButton(true);
    QCOMPARE(dialog.height(), base);
    dialog.exec();
    QVERIFY(ownCancel(&dialog)->isVisible());
    dialog.setShowCancelButton(false);
    QVERIFY(!ownCancel(&dialog)->isVisible());
    QCOMPARE(dialog.height(), base - 20);
}

void TestRProgressDlg::cancelAsksFirst_data()
{
    QTest::addColumn<int>("answer"); // 2 Yes, 3 No
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("no") << 3 << false;
    QTest::newRow("yes") << 2 << true;
}

void TestRProgressDlg::cancelAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, cancelled);
    RProgressDlg dialog;
    dialog.exec();
    QSignalSpy cancelSignal(&dialog, &RProgressDlg::cancelSignal);
    // Has to come before the click, which does not return until the question has been answered.
    answerQuestion(answer);
    ownCancel(&dialog)->click();
    QCOMPARE(cancelSignal.count(), cancelled ? 1 : 0);
    // After No the dialog carries on as before; after Yes it is hidden and the signal has been
    // sent exactly once.
    QCOMPARE(dialog.isVisible(), !cancelled);
    if (cancelled)
        QCOMPARE(dialog.result(), 1);
}

void TestRProgressDlg::hideDialog()
{
    RProgressDlg* none = nullptr;
    // A null pointer is accepted and stays null, so callers need not check first.
    RProgressDlg::hideDialog(none);
    QVERIFY(!none);
    auto* dialog = new RProgressDlg;
    dialog->exec();
    // Follows the object itself, because hideDialog() sets the caller's own pointer to null.
    QPointer<RProgressDlg> guard = dialog;
    RProgressDlg::hideDialog(dialog);
    QVERIFY(!dialog);
    // Hidden at once but not yet deleted: the object lives until its deferred deletion is
    // processed, which the next line forces.
    QVERIFY(guard && !guard->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

WIDGET_TEST_MAIN(TestRProgressDlg)
#include "tst_rprogressdlg.moc"
