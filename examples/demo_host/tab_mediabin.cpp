// A media bin: at start ffmpeg makes a handful of short clips from its lavfi
// test source (each in another hue), then a JPEG of each clip's first frame;
// the clips appear in a thumbnail list view at once and their thumbnails as
// the JPEGs arrive. The cells select by click, Ctrl, Shift, "A" and a rubber
// band, reorder by drag and drop, and offer their menus ("Find Target" opens
// the clip's folder).
//
// Once every job has ended and every thumbnail made is shown, the log says
// "Media bin thumbnails: N of M cells".

#include "demoregistry.h"

#include "foundation/folders.h"
#include "foundation/rprocessmgr.h"
#include "media/rcommonlistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"
#include "media/rlistviewitemex.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Drives ffmpeg asynchronously and ties each result to its cell by the RData pointer. The
// constructor builds the view, then makeClips adds all the items before any process starts;
// makeClip chains two runs per item, the second started from the first one's finish handler. run
// counts the unfinished processes in m_pending, and isReady reads that count together with the
// cells' images. A timer polls isReady until it has logged the result, and the tab registration at
// the end calls it too.
const int kClips = 8;

class MediaBinTab : public QWidget
{
public:
    MediaBinTab()
    {
        auto* layout = new QVBoxLayout(this);
        m_heading = new QLabel(QStringLiteral(
            "Clips made at start by ffmpeg from its lavfi test source; each thumbnail is the "
            "clip's first frame. Ctrl, Shift, A and a rubber band select; drag to reorder."));
        m_heading->setWordWrap(true);
        layout->addWidget(m_heading);

        m_view = new RListViewEx;
        m_view->setAllowMultiSelect(true);
        m_view->setAllowBlankClickUnSelect(true);
        m_view->setAllowDrop(true);
        m_view->setAllMoveItems(true);
        m_view->setAllowClean(true);
        layout->addWidget(m_view, 1);

        m_status = new QLabel;
        layout->addWidget(m_status);
        connect(m_view, &RListViewEx::signalItemSelected, this, [this](RListViewItemEx*) {
            m_status->setText(QStringLiteral("Selected: %1 of %2 cells")
                                  .arg(m_view->getSelectedItemList().size())
                                  .arg(m_view->getItemCount()));
        });
        connect(m_view, &RListViewEx::signalPopuuMenuClick, this,
            [this](RListViewItemEx* cell, const QString& action) {
                RData* data = cell ? cell->getData() : nullptr;
                // This two-string arg overload fills both places in one pass, so a "%2" inside the
                // action text is not itself replaced.
                m_status->setText(QStringLiteral("Menu: %1 on %2")
                                      .arg(action, data ? data->name : QStringLiteral("-")));
            });
        connect(m_view, &RListViewEx::signalListViewChanged, this,
            [this] { m_status->setText(QStringLiteral("%1 cells").arg(m_view->getItemCount())); });

        // Sets the first colours without waiting for a themeChanged signal. Both labels must exist
        // by now, as followTheme dereferences them.
        followTheme();
        connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, [this] { followTheme(); });
        makeClips();

        // Made after makeClips, so the first tick already finds the started runs in m_pending.
        // Without ffmpeg the count stays 0 and the first check need not wait.
        m_check = new QTimer(this);
        m_check->setInterval(100);
        connect(m_check, &QTimer::timeout, this, [this] { isReady(); });
        m_check->start();
    }

    // All jobs ended and every thumbnail made is shown (the panels load
    // theirs when first shown, so the tab must have been current).
    bool isReady()
    {
        if (m_pending > 0)
            return false;
        int shown = 0;
        for (RData* item : qAsConst(m_items)) {
            RListViewItemEx* cell = cellOf(item);
            // An item holds the answer back only while it has a thumbnail path that its cell does
            // not show yet. Items whose ffmpeg run failed keep an empty path and are passed over,
            // so one failure among the eight ends with 7 shown.
            if (!item->image.isEmpty() && !(cell && !cell->getImage().isNull()))
                return false;
            if (cell && !cell->getImage().isNull())
                ++shown;
        }
        // Both the timer and the tab registration can get here; the flag keeps the log line to
        // one, and the polling ends with it.
        if (!m_logged) {
            m_logged = true;
            m_check->stop();
            qInfo().noquote() << QStringLiteral("Media bin thumbnails: %1 of %2 cells")
                                     .arg(shown)
                                     .arg(m_view->getItemCount());
        }
        return true;
    }

private:
    // Matches on the RData pointer because dragging reorders the cells, so an index into m_items
    // says nothing about the place in the view. Gives null when no cell holds the item, which the
    // caller must check.
    RListViewItemEx* cellOf(RData* item)
    {
        const QList<RListViewItemEx*> cells = m_view->getItemList(false);
        for (RListViewItemEx* cell : cells) {
            if (cell->getData() == item)
                return cell;
        }
        return nullptr;
    }

    void followTheme()
    {
        const QString colour = RAppTheme::instance()->textColor().name();
        m_heading->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
        m_status->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    }

    void makeClips()
    {
        const QString folder
            = QDir::fromNativeSeparators(getAppDataFolder(QStringLiteral("media_bin")));
        m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (m_ffmpeg.isEmpty())
            qWarning() << "Media bin: no ffmpeg on PATH; the bin stays empty of clips";
        QList<RData*> items;
        for (int i = 0; i < kClips; ++i) {
            // Parented to the tab, which keeps the items alive for the raw pointers in m_items and
            // in the ffmpeg callbacks.
            auto* item = new RData(this);
            item->kind = 0;
            // Multiplying before the integer division spreads the hues evenly: i = 1 gives 360 / 8
            // = 45 and the name "testsrc hue 045.mp4", i = 7 gives 315. The hue passed to makeClip
            // below uses the same formula and must stay in step with the name.
            item->name = QStringLiteral("testsrc hue %1.mp4")
                             .arg(i * 360 / kClips, 3, 10, QLatin1Char('0'));
            item->set_file(QDir(folder).filePath(item->name));
            // Ready once ffmpeg has written it; until then the menus hide
            // the file actions.
            item->set_ready(false);
            item->setDisplayWidget(new RCommonListViewItemPanel(DPIScaled(160), DPIScaled(120)));
            items << item;
        }
        m_items = items;
        m_view->addDataListEx(items);
        if (m_ffmpeg.isEmpty())
            return;
        for (int i = 0; i < kClips; ++i)
            makeClip(items.at(i), folder, i * 360 / kClips);
    }

    void makeClip(RData* item, const QString& folder, int hue)
    {
        // The names are the same at every start, so -y is needed to overwrite the files an earlier
        // start left behind.
        run(folder,
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=320x180:rate=25:duration=2"), QStringLiteral("-vf"),
                QStringLiteral("hue=h=%1").arg(hue), QStringLiteral("-pix_fmt"),
                QStringLiteral("yuv420p"), item->file },
            [this, item, folder](int code) {
                // Without a clip no thumbnail is tried; the item stays not ready and keeps its
                // empty image path.
                if (code != 0) {
                    qWarning().noquote() << "Media bin: ffmpeg made no clip" << item->name << code;
                    return;
                }
                item->set_ready(true);
                // completeBaseName drops only the last suffix: "testsrc hue 045.mp4" gives
                // "testsrc hue 045.jpg" beside the clip.
                const QString thumb
                    = QDir(folder).filePath(QFileInfo(item->file).completeBaseName() + ".jpg");
                run(folder,
                    { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                        QStringLiteral("-i"), item->file, QStringLiteral("-frames:v"),
                        QStringLiteral("1"), QStringLiteral("-q:v"), QStringLiteral("3"), thumb },
                    [item, thumb](int thumbCode) {
                        // An exit code of 0 is not enough: the path is stored only if the file
                        // exists, because isReady waits for every stored path to show an image.
                        if (thumbCode != 0 || !QFileInfo::exists(thumb)) {
                            qWarning().noquote() << "Media bin: ffmpeg made no thumbnail for"
                                                 << item->name << thumbCode;
                            return;
                        }
                        // Stored before the signal goes out, so a panel that loads its picture
                        // later still finds the path.
                        item->image = thumb;
                        emit item->signal_image_show(thumb);
                    });
            });
    }

    // One ffmpeg run through the process manager; done gets its exit code.
    void run(const QString& folder, const QStringList& args, std::function<void(int)> done)
    {
        auto* process = new RProcessMgr(m_ffmpeg, args, this);
        process->setWorkingDirectory(folder);
        // Counted before start, so even a run that ended at once could not take m_pending below
        // zero.
        ++m_pending;
        connect(process, &RProcessMgr::signalFinished, this, [this, process, done](int code) {
            // Deletion is deferred because this handler runs inside the process's own signal.
            process->deleteLater();
            // Runs before the decrement: when it starts the thumbnail run, a count of 1 goes to 2
            // and back to 1, so it does not touch 0 between an item's two runs.
            done(code);
            --m_pending;
        });
        process->start();
    }

    QLabel* m_heading = nullptr;
    QLabel* m_status = nullptr;
    RListViewEx* m_view = nullptr;
    // In the order made, which stays fixed while the view's cells are moved.
    QList<RData*> m_items;
    QString m_ffmpeg;
    // Runs whose finish handler has not completed yet; changed only in run.
    int m_pending = 0;
    bool m_logged = false;
    QTimer* m_check = nullptr;
};

// The downcast in the last callable holds because the one before it makes the page as a
// MediaBinTab.
DEMO_TAB({ 40, QStringLiteral("Media bin"), QStringLiteral("mediabin"),
    [] { return static_cast<QWidget*>(new MediaBinTab); },
    [](QWidget* page) { return static_cast<MediaBinTab*>(page)->isReady(); } });

} // namespace
