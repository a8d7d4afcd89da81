// The message box through its static calls, answered while it runs: the
// results, the icons, the answer and link paths with and without a
// function. Links the box hands to the system's browser reach a URL
// handler of the test instead.

#include "messageboxwatch.h"
#include "shell/rmessagebox.h"
#include "shell/rtitlebar.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/uiscale.h"
#include "widgettest.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

namespace {

// Receives the URLs the box would open in a browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Shared by all tests through the one recorder of the test class; cleanup() empties it so each
    // test sees only its own links.
    QStringList urls;

public slots:
    // Called by name through QDesktopServices, so it must remain an invokable method named "open"
    // that takes a QUrl.
    void open(const QUrl& url) { urls.append(url.toString()); }
};

void clickTitleBarClose(RMessageBox* box)
{
    // The button is found by its object name; the string has to match the one the title bar sets.
    box->getTitleBar()->findChild<RIconButton*>(QStringLiteral("MainTitleBar_Close"))->click();
}

// The odd spelling is the object name itself and must be kept as it stands for the lookup to work.
QLabel* textLabel(RMessageBox* box)
{
    return box->findChild<QLabel*>(QStringLiteral("MsgBoxLable"));
}

// A click at the start of the message, where its link begins.
void clickLink(RMessageBox* box)
{
    // Three pixels in and half a line down is the middle of the first line's first letters. That
    // hits the link only while the text begins with it, as kLinkText does.
    QLabel* label = textLabel(box);
    const QPoint at(3, label->fontMetrics().height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, at);
}

const QString kLinkText
    = QStringLiteral("<a href=\"https://example.org/help\">Read more</a> about it.");

} // namespace

// The static calls return only once the box is answered. Each test therefore arms
// whenMessageBoxShown() first, then makes the call; the function given runs while the box is open,
// records what it sees and clicks a button. Locals captured by reference stay valid, because the
// test is still waiting inside the call.
class TestRMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void questionResults_data();
    void questionResults();
    void okCancelResults();
    void errorAndInfoLook_data();
    void errorAndInfoLook();
    void cancelSaysNoButCallsOk();
    void linkWithCallback();
    void linkWithoutCallback();
    void okCancelOpensLinksAnyway();

private:
    UrlRecorder m_recorder;
};

void TestRMessageBox::initTestCase()
{
    // Both schemes go to the recorder, so no test starts a real browser. The registration is
    // global to the process and is made once, before the first test.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_recorder, "open");
}

void TestRMessageBox::cleanup()
{
    m_recorder.urls.clear();
    // Deferred deletions wait for an event loop, which may not run again between two tests.
    // Sending them here removes the boxes before the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!openMessageBox());
}

// Closing the box by its title bar gives the same 0 as No, so a caller cannot tell the two apart
// by the result.
void TestRMessageBox::questionResults_data()
{
    QTest::addColumn<int>("button"); // 2 Yes, 3 No, -1 the title bar's close
    QTest::addColumn<int>("result");
    QTest::newRow("yes") << 2 << 1;
    QTest::newRow("no") << 3 << 0;
    QTest::newRow("closed") << -1 << 0;
}

void TestRMessageBox::questionResults()
{
    QFETCH(int, button);
    QFETCH(int, result);
    bool yesNoShown = false;
    // Findings are stored and checked after the call. A QVERIFY inside the function would only
    // leave that function on failure, before the click, and the box would stay open with the test
    // waiting on it.
    whenMessageBoxShown([&](RMessageBox* box) {
        // Visibility has to be read before the click, since children of a hidden box no longer
        // count as visible.
        yesNoShown = box->getBtn(2)->isVisible() && box->getBtn(3)->isVisible()
            && !box->getBtn(0)->isVisible();
        if (button < 0)
            clickTitleBarClose(box);
        else
            box->getBtn(button)->click();
    });
    QCOMPARE(RMessageBox::ShowMessageBoxQuesion(
                 QStringLiteral("Delete"), QStringLiteral("Delete the clip?")),
        result);
    QVERIFY(yesNoShown);
}

void TestRMessageBox::okCancelResults()
{
    // Button 0 is Ok and button 1 is Cancel. The watch is armed anew for the second box.
    whenMessageBoxShown([](RMessageBox* box) { box->getBtn(0)->click(); });
    QCOMPARE(RMessageBox::ShowMessageBoxOkCancel(QStringLiteral("t"), QStringLiteral("m")), 1);
    whenMessageBoxShown([](RMessageBox* box) { box->getBtn(1)->click(); });
    QCOMPARE(RMessageBox::ShowMessageBoxOkCancel(QStringLiteral("t"), QStringLiteral("m")), 0);
}

void TestRMessageBox::errorAndInfoLook_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("iconSheet");
    QTest::newRow("error") << true << "border-image:url(:/Skin/MsgBox/msg_error_icon.svg);";
    QTest::newRow("info") << false << "border-image:url(:/Skin/MsgBox/msg_info_icon.svg);";
}

// Error and info boxes share everything but the icon, so both rows run the same checks and differ
// in the style sheet expected.
void TestRMessageBox::errorAndInfoLook()
{
    QFETCH(bool, error);
    QFETCH(QString, iconSheet);
    QString sheet;
    QString title;
    QString text;
    bool okOnly = false;
    Qt::WindowFlags flags;
    int minimumWidth = 0;
    // Starts at the value that fails the final check, as okOnly does, so the test cannot pass if
    // the function never ran.
    bool minShown = true;
    whenMessageBoxShown([&](RMessageBox* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // The icon label is recognised by its size, 48 pixels times the UI scale, cut to an
            // integer in the same way on both axes.
            if (label->size() == QSize(int(48 * DPIRatio()), int(48 * DPIRatio())))
                sheet = label->styleSheet();
        }
        title = box->getTitleBar()->windowTitle();
        text = textLabel(box)->text();
        okOnly = box->getBtn(0)->isVisible() && box->getBtn(0)->text() == QStringLiteral("Ok")
            && !box->getBtn(1)->isVisible();
        flags = box->windowFlags();
        minimumWidth = box->minimumWidth();
        minShown = box->getTitleBar()
                       ->findChild<RIconButton*>(QStringLiteral("MainTitleBar_Min"))
                       ->isVisible();
        box->getBtn(0)->click();
    });
    if (error)
        RMessageBox::ShowMessageBoxError(QStringLiteral("Failed"), QStringLiteral("No disk."));
    else
        RMessageBox::ShowMessageBoxInfo(QStringLiteral("Failed"), QStringLiteral("No disk."));
    QCOMPARE(sheet, iconSheet);
    // The title bar holds the caption with two spaces in front.
    QCOMPARE(title, QStringLiteral("  Failed"));
    QCOMPARE(text, QStringLiteral("No disk."));
    QVERIFY(okOnly);
    // Compared as a whole, so an extra window flag fails as surely as a missing one.
    QCOMPARE(flags, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // At a scale of 1 this is 480 x 0.8 = 384.
    QCOMPARE(minimumWidth, int(480 * 0.8 * DPIRatio()));
    QVERIFY(!minShown);
}

// The three ways of learning the answer differ on Cancel: the call returns 0, the signal carries
// "no", and the function passed in is still called with "ok". Callers that need the real answer
// must use the result.
void TestRMessageBox::cancelSaysNoButCallsOk()
{
    QStringList signalled;
    QList<std::string> called;
    whenMessageBoxShown([&](RMessageBox* box) {
        QObject::connect(
            box, &RMessageBox::signal_click, [&](const QString& text) { signalled.append(text); });
        box->getBtn(1)->click();
    });
    const int result = RMessageBox::ShowMessageBoxOkCancel(QStringLiteral("t"), QStringLiteral("m"),
        [&](const std::string& text) { called.append(text); });
    QCOMPARE(result, 0);
    QCOMPARE(signalled, QStringList { QStringLiteral("no") });
    QCOMPARE(called, QList<std::string> { "ok" });
}

// With a function given, a clicked link goes to that function and to the signal, not to the
// browser, and the box stays open for its answer.
void TestRMessageBox::linkWithCallback()
{
    QStringList signalled;
    QList<std::string> called;
    bool openAfterLink = false;
    whenMessageBoxShown([&](RMessageBox* box) {
        QObject::connect(
            box, &RMessageBox::signal_click, [&](const QString& text) { signalled.append(text); });
        clickLink(box);
        // Taken between the link and the button, the only moment that shows whether the link
        // closed the box.
        openAfterLink = box->isVisible();
        box->getBtn(0)->click();
    });
    RMessageBox::ShowMessageBoxError(
        QStringLiteral("t"), kLinkText, [&](const std::string& text) { called.append(text); });
    QVERIFY(openAfterLink);
    // The order counts too: first the link's address, then the "ok" of the button.
    QCOMPARE(called, (QList<std::string> { "https://example.org/help", "ok" }));
    QCOMPARE(signalled,
        (QStringList { QStringLiteral("https://example.org/help"), QStringLiteral("ok") }));
    QVERIFY(m_recorder.urls.isEmpty());
}

// With no function to take it, the link is opened through QDesktopServices and lands in the
// recorder. The Yes that follows is signalled as "ok", just like an Ok.
void TestRMessageBox::linkWithoutCallback()
{
    QStringList signalled;
    whenMessageBoxShown([&](RMessageBox* box) {
        QObject::connect(
            box, &RMessageBox::signal_click, [&](const QString& text) { signalled.append(text); });
        clickLink(box);
        box->getBtn(2)->click();
    });
    QCOMPARE(RMessageBox::ShowMessageBoxQuesion(QStringLiteral("t"), kLinkText), 1);
    QCOMPARE(m_recorder.urls, QStringList { QStringLiteral("https://example.org/help") });
    // Only the answer is signalled.
    QCOMPARE(signalled, QStringList { QStringLiteral("ok") });
}

// Unlike the error box, this one opens the link in the browser even though a function is given;
// the function hears only of the button.
void TestRMessageBox::okCancelOpensLinksAnyway()
{
    QList<std::string> called;
    whenMessageBoxShown([&](RMessageBox* box) {
        clickLink(box);
        box->getBtn(0)->click();
    });
    QCOMPARE(RMessageBox::ShowMessageBoxOkCancel(QStringLiteral("t"), kLinkText,
                 [&](const std::string& text) { called.append(text); }),
        1);
    QCOMPARE(m_recorder.urls, QStringList { QStringLiteral("https://example.org/help") });
    QCOMPARE(called, QList<std::string> { "ok" });
}

WIDGET_TEST_MAIN(TestRMessageBox)
#include "tst_rmessagebox.moc"
