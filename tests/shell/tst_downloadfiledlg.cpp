// RDownloadFileDlg against nginx and the fault server: how each download
// ends for the host (signals, the dialog's life, the file on disk), the
// manual-download link of a failed one, and Cancel and Escape on a slow one.

#include "eventcounter.h"
#include "faultserver.h"
#include "nginxserver.h"
#include "systemtool.h"
#include "testfiles.h"
#include "waitfor.h"
#include "widgettest.h"

#include "shell/rdownloadfiledlg.h"
#include "widgets/controls/rprogressbar.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/uiscale.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// The links a label hands to QDesktopServices, instead of a browser.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by the name given to setUrlHandler(), so it has to remain a slot
    // called openUrl with a single QUrl parameter.
    void openUrl(const QUrl& url) { opened << url; }
};

// Deferred deletions run only in an event loop's own pass: let them run.
bool deleted(const QPointer<RDownloadFileDlg>& dialog, int timeoutMs = 5000)
{
    // Each pass sends the pending deletions itself, as waiting alone might not. The QPointer turns
    // null once the dialog is destroyed, so true means that it is really gone and not merely
    // hidden.
    return waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return dialog.isNull();
        },
        timeoutMs);
}

// Runs `step` every 10 ms until it returns true, also inside the dialog's
// own modal loop (where the test's waits do not run).
class Driver : public QObject
{
public:
    // Starts at once. The steps capture the test's variables by reference, so a Driver must be
    // declared after them and is then destroyed first. A step that always returns false simply
    // keeps watching until that moment.
    explicit Driver(std::function<bool()> step)
        : m_step(std::move(step))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_step())
                m_timer.stop();
        });
        m_timer.start();
    }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
};

// The label's visible text, without the markup.
QString plainText(const QLabel* label)
{
    // Parsing the text as HTML also resolves entities. Broken markup, such as an attribute that
    // ends too early, would show as a difference in the plain text.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

QString href(const QLabel* label)
{
    // Takes what stands between the single quotes after href=, with entities left as written.
    // Without a link the result is an empty string.
    const QRegularExpression pattern(QStringLiteral("href='([^']*)'"));
    return pattern.match(label->text()).captured(1);
}

QLabel* messageLabel(RDownloadFileDlg* dialog)
{
    // The object name alone does not single out the label, so the one that opens external links is
    // taken. The result is null if none does.
    for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("lbProgress"))) {
        if (label->openExternalLinks())
            return label;
    }
    return nullptr;
}

RPushButton* visibleButton(RDownloadFileDlg* dialog, const QString& text)
{
    // isVisibleTo() asks whether the button would show once the dialog does, so the answer is
    // right even before the dialog is on screen.
    for (RPushButton* button : dialog->findChildren<RPushButton*>()) {
        if (button->isVisibleTo(dialog) && button->text() == text)
            return button;
    }
    return nullptr;
}

// Bytes nginx sent for requests of that path.
qint64 bytesSent(const NginxServer& nginx, const QString& path)
{
    // A download may use several connections, each with a log line of its own, so the bytes are
    // added up. Field 3 is the byte count and field 5 the path; shorter lines are skipped.
    qint64 sum = 0;
    for (const QString& line : nginx.accessLog()) {
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() >= 6 && fields.at(5) == path)
            sum += fields.at(3).toLongLong();
    }
    return sum;
}

// A local port nobody listens on.
quint16 closedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free one. The number has to be read before close(), after
    // which the server no longer has a port.
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

class TestDownloadFileDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadsAndCloses_data();
    void downloadsAndCloses();
    void quickDownloadNeverShowsAgain();
    void failureOffersTheManualLink_data();
    void failureOffersTheManualLink();
    void manualLinkFetchesTheFile();
    void cancelStopsTheDownload_data();
    void cancelStopsTheDownload();
    void progressWithoutTotal();
    void cancelButtonHeight();

private:
    NginxServer m_nginx;
    FaultServer m_fault;
    std::unique_ptr<QTemporaryDir> m_targets;
    LinkCatcher m_links;
};

// Both servers start once for the whole suite. This runs before the _data slots, which matters
// because failureOffersTheManualLink_data() already asks the servers for addresses.
void TestDownloadFileDlg::initTestCase()
{
    QString error;
    QVERIFY2(m_nginx.start(&error), qPrintable(error));
    QVERIFY2(m_fault.start(&error), qPrintable(error));
}

void TestDownloadFileDlg::init()
{
    // A new folder for each test or row. Replacing the old object deletes the previous folder with
    // its files, so no test finds another's download.
    m_targets.reset(new QTemporaryDir);
    QVERIFY(m_targets->isValid());
    m_links.opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_links, "openUrl");
}

void TestDownloadFileDlg::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // Dialogs still waiting for their deletion go now and do not live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    widgettest::restoreDarkTheme();
}

void TestDownloadFileDlg::downloadsAndCloses_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("modal") << true;
    QTest::newRow("modeless") << false;
}

void TestDownloadFileDlg::downloadsAndCloses()
{
    QFETCH(bool, modal);
    // Paced by the slow location (about 2 s over the task's two connections),
    // so the dialog is on screen before the end whatever the machine's load.
    const QString served = m_nginx.writeFile(QStringLiteral("paced.bin"), 1024 * 1024);
    const QString target = m_targets->filePath(QStringLiteral("paced.bin"));
    // The dialog deletes itself when it is done, so the test holds it by a QPointer and never
    // deletes it here.
    QPointer<RDownloadFileDlg> dialog = new RDownloadFileDlg(QStringLiteral("Download"));
    dialog->setIsModel(modal);
    // The spies must be connected before download(): a modal dialog may run its own loop in there,
    // and the signals can be over by the time the call returns.
    QSignalSpy finished(dialog.data(), &RDownloadFileDlg::signalFinished);
    QSignalSpy errors(dialog.data(), &RDownloadFileDlg::signalError);
    QSignalSpy closes(dialog.data(), &RDownloadFileDlg::signalClose);
    EventCounter shows(QEvent::Show);
    dialog->installEventFilter(&shows);
    bool wasModal = false;
    // Samples while the dialog's loop runs and never stops by itself. The null check is needed
    // because it goes on after the dialog has been deleted.
    Driver watch([&] {
        wasModal = wasModal || (dialog && QApplication::activeModalWidget() == dialog);
        return false;
    });
    connect(dialog.data(), &RDownloadFileDlg::signalFinished, this,
        [&] { wasModal = wasModal || QApplication::activeModalWidget() == dialog; });

    dialog->download(m_nginx.url(QStringLiteral("/slow/paced.bin")), target, 4);
    QVERIFY(waitFor([&] { return finished.count() > 0; }, 60000));
    QVERIFY(deleted(dialog));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), target);
    QCOMPARE(errors.count(), 0);
    // signalClose stands for a dialog closed by the user; a finished download closes it without
    // that signal.
    QCOMPARE(closes.count(), 0);
    QCOMPARE(shows.count, 1);
    QCOMPARE(wasModal, modal);
    QCOMPARE(md5sumOf(target), md5sumOf(served));
}

void TestDownloadFileDlg::quickDownloadNeverShowsAgain()
{
    const QString served = m_nginx.writeFile(QStringLiteral("ten.bin"), 10);
    const QString target = m_targets->filePath(QStringLiteral("ten.bin"));
    QPointer<RDownloadFileDlg> dialog = new RDownloadFileDlg(QStringLiteral("Download"));
    QSignalSpy finished(dialog.data(), &RDownloadFileDlg::signalFinished);
    QSignalSpy closes(dialog.data(), &RDownloadFileDlg::signalClose);
    EventCounter shows(QEvent::Show);
    dialog->installEventFilter(&shows);
    // Stays -1 if the signal never comes, a value no count of show events can equal.
    int showsAtFinish = -1;
    connect(dialog.data(), &RDownloadFileDlg::signalFinished, this,
        [&] { showsAtFinish = shows.count; });
    // A dialog shown after its download finished would sit in a modal loop
    // of its own: close it, so the test goes on and fails.
    Driver watch([&] {
        if (dialog && finished.count() > 0 && dialog->isVisible())
            dialog->close();
        return false;
    });

    dialog->download(m_nginx.url(QStringLiteral("/plain/ten.bin")), target, 1);
    // The task starts and ends while the GUI thread sleeps: its start and
    // its result wait in the queue together.
    QThread::msleep(300);
    QVERIFY(waitFor([&] { return finished.count() > 0; }, 30000));
    QVERIFY(deleted(dialog));
    // Compares with the count at the finish and not with 0: the dialog may have been shown before
    // the result came, but not after it.
    QCOMPARE(shows.count, showsAtFinish);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(closes.count(), 0);
    QCOMPARE(md5sumOf(target), md5sumOf(served));
}

void TestDownloadFileDlg::failureOffersTheManualLink_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("404 from nginx") << m_nginx.url(QStringLiteral("/plain/missing.bin"));
    QTest::newRow("503 from the fault server") << m_fault.url(QStringLiteral("/status?code=503"));
    // Here the connection itself is refused, so there is no HTTP status to report, unlike in the
    // other two rows.
    QTest::newRow("closed port")
        << QStringLiteral("http://127.0.0.1:%1/file.bin").arg(closedPort());
}

void TestDownloadFileDlg::failureOffersTheManualLink()
{
    QFETCH(QString, url);
    const QString target = m_targets->filePath(QStringLiteral("failed.bin"));
    QPointer<RDownloadFileDlg> dialog = new RDownloadFileDlg(QStringLiteral("Download"));
    // Modeless, so that download() returns and the test can look at the open dialog and click in
    // it.
    dialog->setIsModel(false);
    QSignalSpy finished(dialog.data(), &RDownloadFileDlg::signalFinished);
    QSignalSpy errors(dialog.data(), &RDownloadFileDlg::signalError);
    QSignalSpy closes(dialog.data(), &RDownloadFileDlg::signalClose);
    dialog->download(url, target, 2);
    QVERIFY(waitFor([&] { return errors.count() > 0; }, 60000));
    const QString error = errors.at(0).at(0).toString();
    QVERIFY(!error.isEmpty());

    const QLabel* message = messageLabel(dialog);
    QVERIFY(message);
    QCOMPARE(plainText(message),
        QStringLiteral("Failed to download,%1,you click Here to download it manually.").arg(error));
    // Compared as QUrl and not as text, so a difference in mere notation does not fail the test.
    QCOMPARE(QUrl(href(message)), QUrl(url));
    RPushButton* close = visibleButton(dialog, QStringLiteral("Close"));
    QVERIFY(close);
    QVERIFY(!visibleButton(dialog, QStringLiteral("Cancel")));
    QVERIFY(waitFor([&] { return dialog->isVisible(); }));
    // Leaves time for a second error or for the dialog to delete itself. After a failure it has to
    // stay until the user closes it.
    QTest::qWait(50);
    QCOMPARE(errors.count(), 1);
    QVERIFY(dialog);

    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(deleted(dialog));
    QCOMPARE(closes.count(), 1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!QFile::exists(target));
}

// Where a link of the label lies: the label shows the pointing hand there.
static QPoint linkPoint(QLabel* label)
{
    // Scans the label in steps of 3 by 2 pixels, fine enough to hit a word of text. The moves go
    // to the native window, so the label handles them like real ones and changes its cursor. The
    // result is in the label's coordinates, or (-1, -1) if there is no link.
    QWidget* window = label->window();
    for (int y = 1; y < label->height(); y += 2) {
        for (int x = 1; x < label->width(); x += 3) {
            QTest::mouseMove(window->windowHandle(), label->mapTo(window, QPoint(x, y)));
            if (label->cursor().shape() == Qt::PointingHandCursor)
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

void TestDownloadFileDlg::manualLinkFetchesTheFile()
{
    // The quote would end an href in single quotes, the ampersand could be read as an entity and
    // the blank needs encoding. No such file exists yet, so the download fails and the link
    // appears.
    const QString name = QStringLiteral("it's a&b.bin");
    const QString url = m_nginx.url(QStringLiteral("/plain/") + name);
    QPointer<RDownloadFileDlg> dialog = new RDownloadFileDlg(QStringLiteral("Download"));
    dialog->setIsModel(false);
    QSignalSpy errors(dialog.data(), &RDownloadFileDlg::signalError);
    dialog->download(url, m_targets->filePath(QStringLiteral("quoted.bin")), 2);
    QVERIFY(waitFor([&] { return errors.count() > 0 && dialog->isVisible(); }, 60000));
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));

    QLabel* message = messageLabel(dialog);
    QVERIFY(message);
    // The whole text shows: the quote ends no attribute early.
    QVERIFY(
        plainText(message).endsWith(QStringLiteral(",you click Here to download it manually.")));
    const QPoint at = linkPoint(message);
    QVERIFY(at.x() >= 0);
    QTest::mouseClick(
        dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, message->mapTo(dialog.data(), at));
    QCOMPARE(m_links.opened.size(), 1);

    // The file now exists: the link the user was given fetches it.
    const QString served = m_nginx.writeFile(name, 4096);
    const QString fetched = m_targets->filePath(QStringLiteral("fetched.bin"));
    // With -f curl writes no file on an HTTP error, so the check for the file below tells whether
    // the link worked. The encoded form of the address turns the blank into %20.
    systemTool(QStringLiteral("curl"),
        { QStringLiteral("-sf"), QStringLiteral("-o"), fetched,
            QString::fromLatin1(m_links.opened.first().toEncoded()) });
    QVERIFY(QFile::exists(fetched));
    QCOMPARE(md5sumOf(fetched), md5sumOf(served));
    dialog->close();
    QVERIFY(deleted(dialog));
}

void TestDownloadFileDlg::cancelStopsTheDownload_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("modal");
    QTest::newRow("Cancel, modal") << false << true;
    QTest::newRow("Cancel, modeless") << false << false;
    QTest::newRow("Escape, modal") << true << true;
    QTest::newRow("Escape, modeless") << true << false;
}

void TestDownloadFileDlg::cancelStopsTheDownload()
{
    QFETCH(bool, escape);
    QFETCH(bool, modal);
    // Counts across the rows, so that each has a file name of its own and the log lines of an
    // earlier row are not taken for this one's.
    static int run = 0;
    const QString name = QStringLiteral("slow-%1.bin").arg(++run);
    const qint64 size = 8 * 1024 * 1024;
    m_nginx.writeFile(name, size);
    const QString path = QStringLiteral("/slow/") + name;
    const QString target = m_targets->filePath(name);
    // A cancelled download must leave the target as it was, so a file with known content is put
    // there first.
    const QByteArray old("the file before the download");
    QVERIFY(writeBytes(target, old));

    QPointer<RDownloadFileDlg> dialog = new RDownloadFileDlg(QStringLiteral("Download"));
    dialog->setIsModel(modal);
    QSignalSpy finished(dialog.data(), &RDownloadFileDlg::signalFinished);
    QSignalSpy errors(dialog.data(), &RDownloadFileDlg::signalError);
    QSignalSpy closes(dialog.data(), &RDownloadFileDlg::signalClose);
    // Once bytes are coming in, from whichever loop is running.
    Driver act([&] {
        if (!dialog || !dialog->isVisible())
            return false;
        const RProgressBar* bar = dialog->findChild<RProgressBar*>();
        // The bar shows percent: 1 means that some 84 kB of the 8 MiB have arrived, so the
        // transfer is really under way when it is stopped.
        if (!bar || bar->value() < 1)
            return false;
        if (escape) {
            // The press closes the dialog: its release reaches no window.
            QTest::keyPress(dialog->windowHandle(), Qt::Key_Escape);
        } else {
            RPushButton* cancel = visibleButton(dialog, QStringLiteral("Cancel"));
            if (!cancel)
                return false;
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
        // True stops the driver, so the key or the click is sent once. A missing button returned
        // false above and is looked for again 10 ms later.
        return true;
    });
    dialog->download(m_nginx.url(path), target, 2);
    QVERIFY(waitFor([&] { return closes.count() > 0; }, 60000));
    QVERIFY(deleted(dialog));

    // nginx logs a body request when it ends: long before the 16 s a
    // download at this rate would take, an aborted one shows.
    QVERIFY(waitFor(
        [&] {
            for (const QString& line : m_nginx.accessLog()) {
                const QStringList fields = line.split(QLatin1Char(' '));
                // Small answers to the same path do not count. The line waited for is that of a
                // request that carried a real part of the file.
                if (fields.size() >= 6 && fields.at(5) == path && fields.at(3).toLongLong() > 10000)
                    return true;
            }
            return false;
        },
        8000));
    // Added up over the connections, so together they must have sent less than the whole file.
    QVERIFY(bytesSent(m_nginx, path) < size);
    // The stopped task's late result reaches nobody.
    QTest::qWait(500);
    QCOMPARE(closes.count(), 1);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(readBytes(target), old);
}

void TestDownloadFileDlg::progressWithoutTotal()
{
    QPointer<RDownloadFileDlg> dialog = new RDownloadFileDlg(QStringLiteral("Download"));
    const RProgressBar* bar = dialog->findChild<RProgressBar*>();
    QVERIFY(bar);
    const int before = bar->value();
    // Calls the slot by name, so the argument types must be spelled as in its declaration; false
    // means that no such slot exists. The dialog lives in this thread, so the bar has changed when
    // the call returns.
    const auto report = [&](qlonglong total, qlonglong downloaded) {
        return QMetaObject::invokeMethod(
            dialog, "setProgress", Q_ARG(qlonglong, total), Q_ARG(qlonglong, downloaded));
    };
    // With a total of 0 there is no percentage to work out, and the bar keeps its value. The same
    // call after 50 % must not reset it either.
    QVERIFY(report(0, 50));
    QCOMPARE(bar->value(), before);
    QVERIFY(report(200, 100));
    QCOMPARE(bar->value(), 50);
    QVERIFY(report(0, 150));
    QCOMPARE(bar->value(), 50);
    // One third is 33.3 %, shown as 33.
    QVERIFY(report(3, 1));
    QCOMPARE(bar->value(), 33);
    delete dialog;
}

void TestDownloadFileDlg::cancelButtonHeight()
{
    QPointer<RDownloadFileDlg> dialog = new RDownloadFileDlg(QStringLiteral("Download"));
    const int full = int(220 * DPIRatio());
    // The two lengths are scaled and cut to whole pixels separately, as the expected height has to
    // be. At a ratio of 1.25 that gives 275 - 25 = 250.
    const int without = full - int(20 * DPIRatio());
    QCOMPARE(dialog->height(), full);
    dialog->setShowCancelButton(false);
    QCOMPARE(dialog->height(), without);
    // Repeating the call must change nothing. If each call took off the button's share again, the
    // height would shrink by another 20 scaled pixels.
    dialog->setShowCancelButton(false);
    QCOMPARE(dialog->height(), without);
    dialog->setShowCancelButton(true);
    QCOMPARE(dialog->height(), full);
    // The same in the other direction: showing a button that is already shown must not make the
    // dialog grow.
    dialog->setShowCancelButton(true);
    QCOMPARE(dialog->height(), full);
    delete dialog;
}

WIDGET_TEST_MAIN(TestDownloadFileDlg)
#include "tst_downloadfiledlg.moc"
