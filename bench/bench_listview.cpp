// 10,000 items with 116 x 80 thumbnails (100 distinct files, shared by both
// views) in RListViewEx and, measured in the same run, in a QListView in icon
// mode over a QAbstractListModel (uniform item sizes, the same grid).
//
// Compared (target: total <= 2x the QListView's): a width change that lays
// every cell out again, then a pass from top to bottom one viewport per
// step, each step painted, thumbnails warm. Also printed: the memory per item
// (VmRSS growth / 10,000 with every thumbnail loaded) beside the QListView's,
// and for RListViewEx alone addDataListEx of 10,000 (with the visible-cache
// rebuilds it took), the first show (which loads every panel's thumbnail,
// in view or not) and loadVisibleImages with a cold and a warm cache.

#include "media/rbaselistviewitempanel.h"
#include "media/rcommonlistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kItems = 10000;
const int kFiles = 100;
const QSize kThumb(116, 80);
// The list view's cell: a 114 x 104 panel with margins of 2.
const QSize kPanel(114, 104);
const QSize kCell(120, 108);
const int kColSpace = 22;
const int kRowSpace = 20;
const QSize kStart(700, 600);
const QSize kWider(1000, 600);

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Resident memory of this process in KiB (Linux).
double residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QStringList makeThumbnails(const QString& folder)
{
    QStringList paths;
    for (int i = 0; i < kFiles; ++i) {
        QImage image(kThumb, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 36 % 360, 180, 220));
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
        painter.end();
        const QString path = QDir(folder).filePath(QStringLiteral("thumb%1.jpg").arg(i));
        image.save(path, "JPG");
        paths << path;
    }
    return paths;
}

// The QListView's model: names and the shared thumbnails.
class ThumbModel : public QAbstractListModel
{
public:
    explicit ThumbModel(const QList<QPixmap>& pixmaps)
        : m_pixmaps(pixmaps)
    { }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kItems; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return QStringLiteral("clip%1.mp4").arg(index.row());
        if (role == Qt::DecorationRole)
            return m_pixmaps.at(index.row() % kFiles);
        return QVariant();
    }

private:
    QList<QPixmap> m_pixmaps;
};

struct Pass
{
    double relayoutMs = 0;
    double scrollMs = 0;
    int steps = 0;
};

// The width change and the pass down, painting each step; `window` is what
// is painted, `bar` the vertical bar that scrolls it.
Pass layoutAndScroll(QWidget* window, QScrollBar* bar)
{
    Pass pass;
    window->resize(kStart);
    settle();
    window->repaint();
    QElapsedTimer timer;
    timer.start();
    window->resize(kWider);
    settle();
    window->repaint();
    pass.relayoutMs = ms(timer);

    bar->setValue(0);
    settle();
    const int step = bar->pageStep();
    timer.start();
    for (int value = 0; value <= bar->maximum(); value += step) {
        bar->setValue(value);
        window->repaint();
        ++pass.steps;
    }
    pass.scrollMs = ms(timer);
    return pass;
}

Pass best(std::vector<Pass> passes)
{
    std::vector<double> relayout;
    std::vector<double> scroll;
    for (const Pass& p : passes) {
        relayout.push_back(p.relayoutMs);
        scroll.push_back(p.scrollMs);
    }
    Pass result;
    result.relayoutMs = median(relayout);
    result.scrollMs = median(scroll);
    result.steps = passes.front().steps;
    return result;
}

RListViewEx* makeView()
{
    auto* view = new RListViewEx;
    view->setColSpace(kColSpace);
    view->setRowSpace(kRowSpace);
    view->setItemPanelMargin(2, 2);
    return view;
}

QList<RData*> makeItems(QObject* owner, const std::function<QString(int)>& image)
{
    QList<RData*> items;
    items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        auto* item = new RData(owner);
        item->kind = 0;
        item->name = QStringLiteral("clip%1.mp4").arg(i);
        item->is_local_file = false;
        item->url = QStringLiteral("https://media.invalid/") + item->name;
        item->image = image(i);
        item->setDisplayWidget(new RCommonListViewItemPanel(kPanel.width(), kPanel.height()));
        items << item;
    }
    return items;
}

// The library's warning for the host-bundle image this program does not
// carry, and the missing-thumbnail warnings of the cold case, are expected.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (text.startsWith(QStringLiteral("scale_image failed"))
        || text.startsWith(QStringLiteral("Thumb file dose not exists")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QStringList files = makeThumbnails(folder.path());
    const int runs = 5;

    // Both views are built first (each one's memory measured as it is
    // made); their passes then alternate, so that the machine's load weighs
    // on both alike.
    double qlistKiB = 0;
    double oursKiB = 0;
    double addMs = 0;
    double showMs = 0;
    quint64 rebuilds = 0;
    Pass qlist;
    Pass ours;
    {
        double before = residentKiB();
        QList<QPixmap> pixmaps;
        for (const QString& path : files)
            pixmaps << QPixmap(path);
        ThumbModel model(pixmaps);
        QListView list;
        list.setViewMode(QListView::IconMode);
        list.setUniformItemSizes(true);
        list.setMovement(QListView::Static);
        list.setResizeMode(QListView::Adjust);
        list.setFrameShape(QFrame::NoFrame);
        list.setIconSize(QSize(kPanel.width(), kPanel.height() - 20));
        list.setGridSize(QSize(kCell.width() + 38, kCell.height() + kRowSpace));
        list.setModel(&model);
        list.resize(kStart);
        list.show();
        settle();
        list.repaint();
        qlistKiB = (residentKiB() - before) / kItems;

        // RListViewEx, every thumbnail there from the start.
        before = residentKiB();
        QObject owner;
        const QList<RData*> items = makeItems(&owner, [&](int i) { return files.at(i % kFiles); });
        std::unique_ptr<RListViewEx> view(makeView());
        QElapsedTimer timer;
#ifdef REELKIT_AUTOTESTS
        const quint64 rebuildsBefore = RListViewEx::visibleCacheRebuildsForTests();
#endif
        timer.start();
        view->addDataListEx(items);
        addMs = ms(timer);
#ifdef REELKIT_AUTOTESTS
        rebuilds = RListViewEx::visibleCacheRebuildsForTests() - rebuildsBefore;
#endif
        view->resize(kStart);
        timer.start();
        view->show();
        settle();
        showMs = ms(timer);
        view->repaint();
        oursKiB = (residentKiB() - before) / kItems;

        QScrollBar* bar = view->findChild<QScrollArea*>()->verticalScrollBar();
        std::vector<Pass> qlistPasses;
        std::vector<Pass> oursPasses;
        for (int run = 0; run < runs; ++run) {
            qlistPasses.push_back(layoutAndScroll(&list, list.verticalScrollBar()));
            oursPasses.push_back(layoutAndScroll(view.get(), bar));
        }
        qlist = best(qlistPasses);
        ours = best(oursPasses);
        view.reset();
    }
    RBaseListViewItemPanel::clearImageCache();

    // The lazy loader: panels whose thumbnails arrive after the first show
    // (100 paths shared by the cells, like the files).
    double coldMs = 0;
    double warmMs = 0;
    int coldCells = 0;
    {
        const QString late = QDir(folder.path()).filePath(QStringLiteral("late"));
        QDir().mkpath(late);
        QObject owner;
        const QList<RData*> items = makeItems(&owner, [](int) { return QString(); });
        std::unique_ptr<RListViewEx> view(makeView());
        view->addDataListEx(items);
        for (int i = 0; i < kItems; ++i)
            emit items.at(i)->signal_image_show(
                QDir(late).filePath(QStringLiteral("t%1.jpg").arg(i % kFiles)));
        view->resize(kStart);
        view->show();
        settle();
        for (int i = 0; i < kFiles; ++i)
            QFile::link(files.at(i), QDir(late).filePath(QStringLiteral("t%1.jpg").arg(i)));
        QElapsedTimer timer;
        timer.start();
        view->loadVisibleImages();
        coldMs = ms(timer);
        for (RData* item : items)
            coldCells += item->getDisplayWidget()->getImage().isNull() ? 0 : 1;
        // Rows 100 cells further down share the paths of those just loaded.
        QScrollBar* bar = view->findChild<QScrollArea*>()->verticalScrollBar();
        int gap = 0;
        const int columns = view->calColCount(gap);
        bar->blockSignals(true);
        bar->setValue((100 / columns + 2) * (kCell.height() + kRowSpace));
        bar->blockSignals(false);
        timer.start();
        view->loadVisibleImages();
        warmMs = ms(timer);
    }

    const double oursTotal = ours.relayoutMs + ours.scrollMs;
    const double qlistTotal = qlist.relayoutMs + qlist.scrollMs;
    std::printf(
        "%-34s %12s %12s %8s\n", "phase (10,000 items)", "RListViewEx", "QListView", "ratio");
    std::printf("%-34s %10.1fms %10.1fms %8.2f\n", "width change, all relaid", ours.relayoutMs,
        qlist.relayoutMs, ours.relayoutMs / qlist.relayoutMs);
    std::printf("%-34s %10.3fms %10.3fms %8.2f\n", "scroll step, painted (per step)",
        ours.scrollMs / std::max(ours.steps, 1), qlist.scrollMs / std::max(qlist.steps, 1),
        (ours.scrollMs / std::max(ours.steps, 1)) / (qlist.scrollMs / std::max(qlist.steps, 1)));
    std::printf("%-34s %10.1fms %10.1fms %8.2f  (target <= 2.00)\n", "laid out and scrolled, total",
        oursTotal, qlistTotal, oursTotal / qlistTotal);
    std::printf("%-34s %9.2fKiB %9.2fKiB\n", "memory per item (VmRSS)", oursKiB, qlistKiB);
    std::printf("%-34s %10.1fms   (visible-cache rebuilds: %llu)\n", "addDataListEx(10,000)", addMs,
        static_cast<unsigned long long>(rebuilds));
    std::printf("%-34s %10.1fms\n", "first show, every panel loads", showMs);
    std::printf(
        "%-34s %10.2fms   (%d cells)\n", "loadVisibleImages, cold cache", coldMs, coldCells);
    std::printf("%-34s %10.2fms\n", "loadVisibleImages, warm cache", warmMs);
    std::fflush(stdout);
    return 0;
}
