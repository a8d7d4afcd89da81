/*
 * Checks list item panels together with the RData items they show and the list view cells that
 * hold them, using real widgets. Binding an item to a panel fills the tooltip, menu and thumbnail;
 * menu actions then travel from the panel through its cell to signals of the view. Thumbnails come
 * from an image cache shared by all panels and keyed by path, so cleanup() empties it after each
 * test. The session and system bus addresses point to a private bus and xdg-open is replaced by a
 * recorder, so opening a folder does not touch the real desktop. Several checks depend on whether
 * an effect is immediate or waits for the event loop.
 */
#include "media/rbaselistviewitempanel.h"
#include "media/rcommonlistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"
#include "media/rlistviewitemex.h"
#include "widgets/controls/rmenu.h"
#include "widgets/uiscale.h"

#include "listfixture.h"
#include "logcapture.h"
#include "privatebus.h"
#include "testfiles.h"
#include "waitfor.h"
#include "widgettest.h"
#include "xdgopenshim.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using listfixture::makeItem;

namespace {

// The menu as its texts, a separator as "|".
QStringList menuTexts(RBaseListViewItemPanel* panel)
{
    // The order counts, since tests compare the whole list to see where an action was inserted.
    // Hidden actions are listed too; visibleTexts() leaves them out. The panel must own an RMenu,
    // because the pointer is used unchecked.
    QStringList texts;
    const auto actions = panel->findChild<RMenu*>()->actions();
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

// Separators are skipped, so a full menu gives four texts here where menuTexts() gives five
// entries.
QStringList visibleTexts(RBaseListViewItemPanel* panel)
{
    QStringList texts;
    const auto actions = panel->findChild<RMenu*>()->actions();
    for (const QAction* action : actions) {
        if (!action->isSeparator() && action->isVisible())
            texts << action->text();
    }
    return texts;
}

// Searches all descendants of the panel, so actions owned by its menu are found as well. The text
// must match exactly, and the first match wins. Callers trigger the result directly, so the text
// they ask for has to exist.
QAction* actionNamed(RBaseListViewItemPanel* panel, const QString& text)
{
    const auto actions = panel->findChildren<QAction*>();
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QColor centreColour(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The limits leave room for the small colour shifts of JPEG and scaling, as some thumbnails are
// .jpg files. The alpha limit keeps transparent pixels from passing as painted ones.
bool isRed(const QColor& colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60 && colour.alpha() > 200;
}

// deleteLater() only posts an event, and a plain processEvents() call may leave such events
// waiting. Sending them by type makes the deletion happen now, so a test can check before and
// after.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The panel's addAction() takes its slot as a SLOT() string, which is looked up by name at run
// time. That is why this class needs Q_OBJECT and a declared slot, and why the moc output is
// included at the end.
class Receiver : public QObject
{
    Q_OBJECT

public:
    int hits = 0;

public slots:
    void hit() { ++hits; }
};

} // namespace

class TestListItemPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void bindingFillsThePanel();
    void nullPanelOnlyClearsTheLink();
    void itemDeletesItsPanelLater();
    void standardMenu_data();
    void standardMenu();
    void urlItemShowsNoMenuButton();
    void notReadyItemHidesItsActions();
    void hostActions();
    void cellWithoutPanelWarns();
    void menuActions();
    void findTargetShowsTheFolder();
    void cacheSharesByPath();
    void clearCacheFromAnotherThread();
    void missingThumbnailKeepsWaiting();
    void newPathReplacesTheShownPicture();
    void paint_data();
    void paint();

private:
    QString frame(const QString& name, const QString& source);

    QTemporaryDir m_dir;
    PrivateBus m_bus;
    // Initialised from m_dir, so it must stay declared after it: members are built in the order of
    // declaration.
    XdgOpenShim m_shim { m_dir.path() };
};

void TestListItemPanel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    // "Find Target" asks the desktop: here the test's own bus, which has no
    // file manager, and then the recording xdg-open.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    // Both addresses are replaced before a test triggers "Find Target", because a bus connection
    // keeps the address it was opened with.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
    QVERIFY(m_shim.install());
}

// Runs after each test function and each data row. Items delete their panels through posted
// events, so the flush makes sure no panel from one test lives on into the next.
void TestListItemPanel::cleanup()
{
    RBaseListViewItemPanel::clearImageCache();
    flushDeletes();
    widgettest::restoreDarkTheme();
}

QString TestListItemPanel::frame(const QString& name, const QString& source)
{
    return listfixture::makeFrame(m_dir.filePath(name), source);
}

void TestListItemPanel::bindingFillsThePanel()
{
    RData item;
    item.kind = 0;
    item.name = QStringLiteral("harbour.mp4");
    // The spy is attached before the binding, because the request for a thumbnail is sent while
    // the panel is being bound.
    QSignalSpy reload(&item, &RData::signal_reload_image);
    // Allocated with new because the item disposes of its bound panel when it goes. A panel on the
    // stack would be deleted a second time.
    auto* panel = new RCommonListViewItemPanel(114, 104);
    item.setDisplayWidget(panel);
    QCOMPARE(item.getDisplayWidget(), panel);
    QCOMPARE(panel->getData(), &item);
    QCOMPARE(panel->toolTip(), QStringLiteral("harbour.mp4"));
    // No thumbnail yet: the item is asked for one, once.
    QCOMPARE(reload.count(), 1);
    QCOMPARE(reload.at(0).at(0).toSize(), QSize(0, 0));
    // Binding the same pair again, from either side, must not send another request, so the count
    // stays at one.
    panel->setItemData(&item);
    item.setDisplayWidget(panel);
    QCOMPARE(reload.count(), 1);

    // A thumbnail the item names later arrives through the queue.
    const QString thumb = frame(QStringLiteral("bind.jpg"), QStringLiteral("testsrc=size=320x180"));
    QVERIFY(!thumb.isEmpty());
    panel->show();
    QVERIFY(panel->getImage().isNull());
    // The picture is still null right after both emits, which shows that the load is put off and
    // not done inside the signal. Naming the same file twice must do no harm either.
    emit item.signal_image_show(thumb);
    emit item.signal_image_show(thumb);
    QVERIFY(panel->getImage().isNull());
    QVERIFY(waitFor([&] { return !panel->getImage().isNull(); }));

    RData tipped;
    tipped.name = QStringLiteral("name");
    tipped.tooltip = QStringLiteral("the tooltip");
    // This item already names its picture, so binding it sends no request. Its tooltip also wins
    // over its name, which serves as the tooltip only when no other text is set.
    tipped.image = thumb;
    QSignalSpy tippedReload(&tipped, &RData::signal_reload_image);
    auto* other = new RCommonListViewItemPanel(114, 104);
    other->setItemData(&tipped);
    QCOMPARE(tipped.getDisplayWidget(), other);
    QCOMPARE(other->toolTip(), QStringLiteral("the tooltip"));
    QCOMPARE(tippedReload.count(), 0);
}

void TestListItemPanel::nullPanelOnlyClearsTheLink()
{
    RData item;
    item.setDisplayWidget(nullptr);
    QVERIFY(!item.getDisplayWidget());
    auto* panel = new RCommonListViewItemPanel(114, 104);
    item.setDisplayWidget(panel);
    // Only the item's side of the link is cleared: the panel still points to the item. The item
    // will no longer dispose of this panel, so the test deletes it, and does so while the item is
    // alive.
    item.setDisplayWidget(nullptr);
    QVERIFY(!item.getDisplayWidget());
    QCOMPARE(panel->getData(), &item);
    delete panel;
}

void TestListItemPanel::itemDeletesItsPanelLater()
{
    auto* item = makeItem(QStringLiteral("a.mp4"));
    QPointer<RBaseListViewItemPanel> panel = item->getDisplayWidget();
    QVERIFY(panel);
    // The panel outlives its item until posted deletions are handled. In that interval its data
    // pointer must already be null, or an event reaching the panel would use a deleted item.
    delete item;
    QVERIFY(panel);
    QVERIFY(!panel->getData());
    flushDeletes();
    QVERIFY(!panel);

    RData kept;
    auto* gone = new RCommonListViewItemPanel(114, 104);
    kept.setDisplayWidget(gone);
    // The opposite order: when the panel goes first, the item must forget it, or it would later
    // try to delete it again.
    delete gone;
    QVERIFY(!kept.getDisplayWidget());
}

void TestListItemPanel::standardMenu_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("canRemove");
    QTest::addColumn<bool>("noMenu");
    QTest::addColumn<QStringList>("texts");
    const QStringList full { "Properties", "Find Target", "|", "Remove", "Remove All" };
    const QStringList kept { "Properties", "Find Target" };
    // Three rows for each of three kinds. Without can_remove the separator goes along with the two
    // remove entries, and no_menu empties the menu even for a removable item.
    for (int kind : { 0, 1, 3 }) {
        const QByteArray name = "kind " + QByteArray::number(kind);
        QTest::newRow(name + ", removable") << kind << true << false << full;
        QTest::newRow(name + ", not removable") << kind << false << false << kept;
        QTest::newRow(name + ", no menu") << kind << true << true << QStringList();
    }
    // Kind 2 and the unset kind -1 get no entries even though can_remove is true, so the kind is
    // decisive here.
    QTest::newRow("url") << 2 << true << false << QStringList();
    QTest::newRow("no kind") << -1 << true << false << QStringList();
}

void TestListItemPanel::standardMenu()
{
    QFETCH(int, kind);
    QFETCH(bool, canRemove);
    QFETCH(bool, noMenu);
    // The fields are set before the binding, and the menu is read straight after it without being
    // opened. The entries must therefore be there once the panel is bound.
    RData item;
    item.kind = kind;
    item.can_remove = canRemove;
    item.no_menu = noMenu;
    auto* panel = new RCommonListViewItemPanel(114, 104);
    item.setDisplayWidget(panel);
    QTEST(menuTexts(panel), "texts");
    // The menu is as wide as its widest text needs.
    if (!menuTexts(panel).isEmpty())
        QVERIFY(panel->findChild<RMenu*>()->minimumWidth() > 0);
}

void TestListItemPanel::urlItemShowsNoMenuButton()
{
    QScopedPointer<RData> url(makeItem(QStringLiteral("stream"), QString(), nullptr, 2));
    QScopedPointer<RData> video(makeItem(QStringLiteral("clip"), QString(), nullptr, 0));
    for (RData* item : { url.data(), video.data() }) {
        RBaseListViewItemPanel* panel = item->getDisplayWidget();
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // The button appears only under the pointer, so the window must be exposed before the
        // hover. The video item then shows one button and the URL item none, and after the pointer
        // leaves nothing may remain visible.
        widgettest::hover(panel);
        const auto buttons = panel->findChildren<QPushButton*>();
        int shown = 0;
        for (QPushButton* button : buttons)
            shown += button->isVisible() ? 1 : 0;
        QCOMPARE(shown, item == url.data() ? 0 : 1);
        widgettest::unhover(panel);
        for (QPushButton* button : buttons)
            QVERIFY(!button->isVisible());
    }
}

void TestListItemPanel::notReadyItemHidesItsActions()
{
    RListViewEx view;
    QScopedPointer<RData> item(makeItem(QStringLiteral("late.mp4")));
    item->set_ready(false);
    RListViewItemEx* cell = view.addItem(item.data());
    QVERIFY(cell);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy popupCell(&view, &RListViewEx::signalPopupMenuItem);
    QSignalSpy menuPopup(&view, &RListViewEx::signalItemMenuPopup);
    QSignalSpy selected(&view, &RListViewEx::signalItemSelected);

    RBaseListViewItemPanel* panel = item->getDisplayWidget();
    auto* menu = panel->findChild<RMenu*>();
    // popup() returns at once, unlike exec(), so the state of the open menu can be checked on the
    // next lines. Even with no visible action, opening it records the cell, selects it and emits
    // each of the signals once.
    menu->popup(QPoint(10, 10));
    QCOMPARE(visibleTexts(panel), QStringList());
    QCOMPARE(view.getPopupMenuItem(), cell);
    QCOMPARE(popupCell.count(), 1);
    QCOMPARE(menuPopup.count(), 1);
    QCOMPARE(menuPopup.at(0).at(1).value<RMenu*>(), menu);
    // The cell the menu is for is selected first.
    QVERIFY(cell->isSelected());
    QCOMPARE(view.getSelectedItemList(), QList<RListViewItemEx*> { cell });
    QCOMPARE(selected.count(), 1);
    menu->hide();

    // The readiness and the view's permission change while the menu is closed. The second popup
    // must show all four actions, so visibility is worked out anew at each opening and not fixed
    // when the menu is built.
    view.setAllowClean(true);
    item->set_ready(true);
    menu->popup(QPoint(10, 10));
    QCOMPARE(
        visibleTexts(panel), QStringList({ "Properties", "Find Target", "Remove", "Remove All" }));
    menu->hide();
}

void TestListItemPanel::hostActions()
{
    QScopedPointer<RData> item(makeItem(QStringLiteral("clip.mp4")));
    RBaseListViewItemPanel* panel = item->getDisplayWidget();
    Receiver receiver;
    // The last argument puts the action at the front; Share, added without it, goes to the end.
    // The separator is then also put in front, so the list reads "|", Export, the standard
    // entries, Share.
    QAction* exportAction = panel->addAction(
        QStringLiteral("Export"), &receiver, SLOT(hit()), QStringLiteral("host.export"), true);
    QAction* shareAction = panel->addAction(
        QStringLiteral("Share"), &receiver, SLOT(hit()), QStringLiteral("share"));
    panel->addSeparator(true);
    QCOMPARE(menuTexts(panel),
        QStringList(
            { "|", "Export", "Properties", "Find Target", "|", "Remove", "Remove All", "Share" }));
    QCOMPARE(exportAction->property("id").toString(), QStringLiteral("host.export"));
    exportAction->trigger();
    shareAction->trigger();
    QCOMPARE(receiver.hits, 2);

    // The search goes over the ids, and the number selects how they are compared. Mode 0 needs the
    // whole id, so "host" fails but "host.export" matches. Mode 1 accepts "host" at the start,
    // mode 2 "export" at the end, and mode 3 finds "are" in "share". Case counts: "Export" is the
    // action's text but does not occur in its id.
    QCOMPARE(panel->findAction(QStringLiteral("host"), 1), exportAction);
    QVERIFY(!panel->findAction(QStringLiteral("host"), 0));
    QCOMPARE(panel->findAction(QStringLiteral("host.export"), 0), exportAction);
    QCOMPARE(panel->findAction(QStringLiteral("are"), 3), shareAction);
    QCOMPARE(panel->findAction(QStringLiteral("export"), 2), exportAction);
    QVERIFY(!panel->findAction(QStringLiteral("Export"), 3));

    // Cleaning takes the actions out of the menu and hides them, but a host's pointer stays
    // usable, as the next check reads it.
    panel->cleanAction();
    QCOMPARE(menuTexts(panel), QStringList());
    QVERIFY(!exportAction->isVisible());
    // A separator needs actions to sit between.
    panel->addSeparator(false);
    QCOMPARE(menuTexts(panel), QStringList());
}

void TestListItemPanel::cellWithoutPanelWarns()
{
    RListViewItemEx cell;
    LogCapture log;
    cell.setItemPanel(nullptr);
    QVERIFY(!cell.addAction(QStringLiteral("x"), nullptr, nullptr, QStringLiteral("x"), false));
    cell.addSeparator(false);
    cell.cleanAction();
    QVERIFY(!cell.findAction(QStringLiteral("x"), 0));
    cell.setActionEnable(QStringLiteral("x"), false);
    // Six calls give six messages in call order. The last two are equal because setActionEnable()
    // looks its action up through findAction() and adds no warning of its own.
    QCOMPARE(log.messages(QtWarningMsg),
        QStringList({ "RListViewItemEx::setItemPanel:Panel is null",
            "RListViewItemEx::addAction, Panel is null",
            "RListViewItemEx::addSeparator, Panel is null",
            "RListViewItemEx::cleanAction, Panel is null",
            "RListViewItemEx::findAction, Panel is null",
            "RListViewItemEx::findAction, Panel is null" }));
    // Without a panel the getters fall back to null, an empty picture and false, so callers need
    // not test for a panel first.
    QVERIFY(!cell.getData());
    QVERIFY(cell.getImage().isNull());
    QVERIFY(!cell.getCanRemove());
}

void TestListItemPanel::menuActions()
{
    RListViewEx view;
    // The items get this object as parent, so an item is still owned by someone after its cell has
    // left the view.
    QObject owner;
    QList<RListViewItemEx*> cells;
    for (int i = 0; i < 3; ++i)
        cells << view.addItem(makeItem(QStringLiteral("clip%1").arg(i), QString(), &owner));
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicks(&view, &RListViewEx::signalPopuuMenuClick);
    RBaseListViewItemPanel* panel = cells.at(1)->getData()->getDisplayWidget();

    actionNamed(panel, QStringLiteral("Properties"))->trigger();
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<RListViewItemEx*>(), cells.at(1));
    QCOMPARE(clicks.at(0).at(1).toString(), QStringLiteral("properties"));

    // "Remove" takes the selected cells.
    cells.at(1)->setSelected(true, true);
    actionNamed(panel, QStringLiteral("Remove"))->trigger();
    QCOMPARE(view.getItemCount(), 2);
    QCOMPARE(clicks.last().at(1).toString(), QStringLiteral("remove"));

    // "Remove All" asks first: No keeps the cells, Yes clears the view.
    RBaseListViewItemPanel* first = cells.at(0)->getData()->getDisplayWidget();
    // The number is the button that will be pressed: 3 answers No and 2 answers Yes. Each box adds
    // its title and its text to "asked", so the size is 2 after the first question and 4 after the
    // second.
    listfixture::BoxAnswerer answer(3);
    actionNamed(first, QStringLiteral("Remove All"))->trigger();
    QCOMPARE(answer.asked, QStringList({ "Remove All", "Do you want to remove all items?" }));
    QCOMPARE(view.getItemCount(), 2);
    // The click signal is sent even when the answer is No, so a listener must not take
    // "remove_all" as proof that the cells are gone.
    QCOMPARE(clicks.last().at(1).toString(), QStringLiteral("remove_all"));
    answer.setButton(2);
    actionNamed(first, QStringLiteral("Remove All"))->trigger();
    QCOMPARE(answer.asked.size(), 4);
    QCOMPARE(view.getItemCount(), 0);
    // The view has been cleared by now, so the cell is compared by address and must not be used.
    QCOMPARE(clicks.last().at(0).value<RListViewItemEx*>(), cells.at(0));
    QCOMPARE(clicks.last().at(1).toString(), QStringLiteral("remove_all"));
}

void TestListItemPanel::findTargetShowsTheFolder()
{
    // The canonical path is needed because the temporary directory may be reached through a
    // symbolic link, and the recorded path is compared as text. The spaces in both names show that
    // the path arrives as one argument.
    const QString folder = QDir(m_dir.path()).canonicalPath() + QStringLiteral("/media bin");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/clip one.mp4");
    QVERIFY(writeBytes(file, QByteArray(300, 'x')));
    RListViewEx view;
    QScopedPointer<RData> item(makeItem(QStringLiteral("clip one.mp4")));
    item->set_file(file);
    RListViewItemEx* cell = view.addItem(item.data());
    QSignalSpy clicks(&view, &RListViewEx::signalPopuuMenuClick);
    m_shim.clear();
    actionNamed(item->getDisplayWidget(), QStringLiteral("Find Target"))->trigger();
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<RListViewItemEx*>(), cell);
    QCOMPARE(clicks.at(0).at(1).toString(), QStringLiteral("findTarget"));
    // xdg-open runs as a separate process, so its record appears some time after the trigger. It
    // must hold one line with the folder, not the file.
    QVERIFY(waitFor([&] { return !m_shim.lines().isEmpty(); }));
    QCOMPARE(m_shim.lines(), QStringList { folder });
}

void TestListItemPanel::cacheSharesByPath()
{
    const QString path = m_dir.filePath(QStringLiteral("shared.png"));
    QVERIFY(!listfixture::makeFrame(path, QStringLiteral("testsrc=size=320x180")).isEmpty());
    RCommonListViewItemPanel first(114, 104);
    // With the path set before the panel is shown, the picture is already there when show()
    // returns, so this test needs no waiting.
    first.setImage(path);
    first.show();
    QVERIFY(!first.getImage().isNull());
    const QColor original = centreColour(first.getImage());
    QVERIFY(!isRed(original));

    // The same path, rewritten: a second panel takes the cached picture.
    QVERIFY(!listfixture::makeFrame(path, QStringLiteral("color=red:size=320x180")).isEmpty());
    RCommonListViewItemPanel second(114, 104);
    second.setImage(path);
    second.show();
    QCOMPARE(centreColour(second.getImage()), original);

    // Clearing affects later loads only. The first panel keeps its own picture, while the third
    // finds no entry and reads the red file.
    RBaseListViewItemPanel::clearImageCache();
    QCOMPARE(centreColour(first.getImage()), original);
    RCommonListViewItemPanel third(114, 104);
    third.setImage(path);
    third.show();
    QVERIFY(isRed(centreColour(third.getImage())));
}

void TestListItemPanel::clearCacheFromAnotherThread()
{
    const QString path = m_dir.filePath(QStringLiteral("threaded.jpg"));
    QVERIFY(!listfixture::makeFrame(path, QStringLiteral("testsrc=size=320x180")).isEmpty());
    {
        // This panel fills the cache and is then destroyed. The entry must outlive it, otherwise
        // the check on "before" would prove nothing.
        RCommonListViewItemPanel shown(114, 104);
        shown.setImage(path);
        shown.show();
        QVERIFY(!shown.getImage().isNull());
    }
    QVERIFY(!listfixture::makeFrame(path, QStringLiteral("color=red:size=320x180")).isEmpty());
    QScopedPointer<QThread> thread(
        QThread::create([] { RBaseListViewItemPanel::clearImageCache(); }));
    thread->start();
    // wait() blocks this thread without handling its events, so the clear requested by the other
    // thread is still pending here. The "before" panel thus gets the old picture; processEvents()
    // then carries out the clear and "after" reads the red file.
    QVERIFY(thread->wait(5000));
    // The clear waits for the GUI thread, where the pixmaps may be released.
    RCommonListViewItemPanel before(114, 104);
    before.setImage(path);
    before.show();
    QVERIFY(!isRed(centreColour(before.getImage())));
    QCoreApplication::processEvents();
    RCommonListViewItemPanel after(114, 104);
    after.setImage(path);
    after.show();
    QVERIFY(isRed(centreColour(after.getImage())));
}

void TestListItemPanel::missingThumbnailKeepsWaiting()
{
    RCommonListViewItemPanel panel(114, 104);
    panel.show();
    const QString missing = m_dir.filePath(QStringLiteral("not-yet.jpg"));
    LogCapture log;
    // The panel is already visible, so setting the path tries the load at once and the warning is
    // in the log when the call returns.
    panel.setImage(missing);
    QCOMPARE(log.messages(QtWarningMsg),
        QStringList { QStringLiteral("Thumb file dose not exists: \"%1\"").arg(missing) });
    QVERIFY(panel.getImage().isNull());
    // Once the file is there, the next load finds it.
    QVERIFY(!listfixture::makeThumbnail(missing).isEmpty());
    // The panel has kept the path from the failed attempt, so no new setImage() is needed. Despite
    // the method's name, the picture is there when the call returns.
    panel.loadImageAsync();
    QVERIFY(!panel.getImage().isNull());
}

void TestListItemPanel::newPathReplacesTheShownPicture()
{
    const QString a = frame(QStringLiteral("first.png"), QStringLiteral("testsrc=size=320x180"));
    const QString b = frame(QStringLiteral("second.png"), QStringLiteral("color=red:size=320x180"));
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    RCommonListViewItemPanel panel(114, 104);
    panel.setImage(a);
    panel.show();
    QVERIFY(!isRed(centreColour(panel.getImage())));
    // The panel is on screen and already has a picture, so the new path must be loaded at once.
    // Keeping the old picture until the next show would fail the check that follows.
    panel.setImage(b);
    QVERIFY(isRed(centreColour(panel.getImage())));
}

void TestListItemPanel::paint_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QRect>("target");
    // The target is the scaled picture centred in 200x200. A 400x300 source is halved to 200x150
    // and leaves (200 - 150) / 2 = 25 rows above it. The 100x50 source keeps its size, which gives
    // left 50 and top 75.
    QTest::newRow("400x300 in 200x200") << "color=red:size=400x300" << QRect(0, 25, 200, 150);
    QTest::newRow("100x50, not enlarged") << "color=red:size=100x50" << QRect(50, 75, 100, 50);
    QTest::newRow("square, clipped corners") << "color=red:size=400x400" << QRect(0, 0, 200, 200);
}

void TestListItemPanel::paint()
{
    QFETCH(QString, source);
    QFETCH(QRect, target);
    // The row's name becomes part of the file name, with spaces replaced, so rows do not share a
    // path. The image cache goes by path and could otherwise hand one row the picture of another.
    const QString path = frame(
        QStringLiteral("paint-%1.png").arg(QTest::currentDataTag()).replace(' ', '_'), source);
    QVERIFY(!path.isEmpty());
    // The title takes int(20 x DPIRatio()) below the picture.
    RCommonListViewItemPanel panel(200, 200 + int(20 * DPIRatio()));
    panel.setImage(path);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* label = panel.findChild<QLabel*>(QStringLiteral("RImageItemImage"));
    QCOMPARE(label->size(), QSize(200, 200));
    const QImage shot = label->grab().toImage();
    auto at = [&](int x, int y) { return shot.pixelColor(x, y); };
    QVERIFY(isRed(at(target.center().x(), target.center().y())));
    // Eight pixels inside the target stays clear of the rounded corners. For the first row the
    // samples are (8, 33) and (191, 166), as right() and bottom() name the last pixel inside: 199
    // and 174.
    QVERIFY(isRed(at(target.left() + 8, target.top() + 8)));
    QVERIFY(isRed(at(target.right() - 8, target.bottom() - 8)));
    // Outside the target nothing is painted; the label's corners are cut.
    if (target.top() > 0)
        QCOMPARE(at(100, target.top() - 2).alpha(), 0);
    // Rows whose target touches an edge have no space to sample there and skip that check. The
    // 100x50 row is sampled at (48, 100), two pixels left of its target.
    if (target.left() > 0)
        QCOMPARE(at(target.left() - 2, 100).alpha(), 0);
    // The corners are transparent in every row: for the square source because they are clipped,
    // for the other two because the picture does not reach them.
    QCOMPARE(at(0, 0).alpha(), 0);
    QCOMPARE(at(199, 199).alpha(), 0);
}

WIDGET_TEST_MAIN(TestListItemPanel)
#include "tst_listitempanel.moc"
