// "Media jobs": at start the demo makes a few short clips from ffmpeg's
// test source with RFFUtilsEx::executeAsync, in the demo's cache folder,
// shows each job's progress and then lists each clip's duration as
// get_video_duration reads it (and logs it).

#include "demoregistry.h"

#include "foundation/rsettings.h"
#include "media/rffutilsex.h"
#include "shell/rapplication.h"
#include "widgets/controls/rprogressbar.h"
#include "widgets/uiscale.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// The page carries its state under this name: makeMediaTab() writes it and mediaTabReady() reads
// it, so both must use this constant.
const char doneProperty[] = "clipsDone";
// Each entry makes one clip, one row and one job; the value is both the length asked of ffmpeg and
// part of the file's name.
const int clipSeconds[] = { 1, 2, 3 };

// Progress written by the pool threads, read by the page's timer.
using SharedProgress = std::shared_ptr<std::vector<std::atomic<int>>>;

// For 2 seconds the source reads "testsrc=duration=2:size=320x240:rate=25", which is 50 frames.
// The -y lets ffmpeg overwrite a clip left by an earlier run instead of asking, and the output
// path has to come last, after the options that apply to it.
QStringList clipArguments(int seconds, const QString& path)
{
    return { QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc=duration=%1:size=320x240:rate=25").arg(seconds),
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
        QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        QStringLiteral("-y"), path };
}

QWidget* makeMediaTab()
{
    auto* page = new QWidget;
    // Set before a job starts, so the page reads as not ready from the beginning.
    page->setProperty(doneProperty, false);
    auto* layout = new QVBoxLayout(page);
    auto* app = qobject_cast<RApplication*>(QCoreApplication::instance());
    const QString folder = app->get_app_settings()->get_cache_subdir(QStringLiteral("demo_clips"));
    layout->addWidget(
        new QLabel(QStringLiteral("Clips made by ffmpeg jobs on the thread pool, in:")));
    // A deep cache folder would widen the page past the window: the middle
    // of the path gives way, the tooltip has all of it.
    auto* where = new QLabel;
    const QString native = QDir::toNativeSeparators(folder);
    where->setText(where->fontMetrics().elidedText(native, Qt::ElideMiddle, int(700 * DPIRatio())));
    where->setToolTip(native);
    layout->addWidget(where);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    layout->addStretch();

    const int count = int(std::size(clipSeconds));
    // Each job has its own slot, starting at 0. The shared pointer keeps the slots alive for a job
    // that is still running when the page is gone; the vector must keep its size, as atomics
    // cannot be moved.
    SharedProgress progress = std::make_shared<std::vector<std::atomic<int>>>(count);
    auto bars = std::make_shared<QList<QProgressBar*>>();
    // A plain int is enough here: it is changed only in the finished handlers, which run in the
    // page's thread.
    auto remaining = std::make_shared<int>(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("testsrc_%1s.mp4").arg(clipSeconds[i]);
        // The name is appended as it is, so this relies on the folder ending with a separator.
        const QString path = folder + name;
        auto* bar = new RProgressBar;
        bar->setRange(0, 100);
        auto* result = new QLabel(QStringLiteral("making..."));
        grid->addWidget(new QLabel(name), i, 0);
        grid->addWidget(bar, i, 1);
        grid->addWidget(result, i, 2);
        bars->append(bar);

        auto* watcher = new QFutureWatcher<FFmpegTaskResult>(page);
        QObject::connect(watcher, &QFutureWatcherBase::finished, page,
            [watcher, bar, result, name, path, page, remaining] {
                const FFmpegTaskResult outcome = watcher->result();
                if (outcome.success) {
                    const double seconds = RFFUtilsEx::get_video_duration(path);
                    // Success fills the bar whatever the last report was, since a job need not
                    // report 100 itself.
                    bar->setValue(100);
                    result->setText(QStringLiteral("%1 s").arg(seconds, 0, 'f', 2));
                    qInfo().noquote() << "Media clip:" << name << "duration"
                                      << QString::number(seconds, 'f', 2) << "s";
                } else {
                    result->setText(outcome.errorMessage);
                    qWarning().noquote()
                        << "Media clip:" << name << "failed:" << outcome.errorMessage;
                }
                // Failed jobs count too, so the property says that all the jobs have ended and not
                // that all have succeeded.
                if (--*remaining == 0)
                    page->setProperty(doneProperty, true);
            });
        // Called from a pool thread, where widgets must not be touched; it only stores the number,
        // and the timer below carries it to the bar.
        const auto report
            = [progress, i](int percent, const QString&) { (*progress)[std::size_t(i)] = percent; };
        // The future is set after the connection, so that even a job that ends at once is noticed.
        // The length is passed in milliseconds, 2000 for the clip of 2 seconds.
        watcher->setFuture(RFFUtilsEx::executeAsync(
            clipArguments(clipSeconds[i], path), folder, QString(), clipSeconds[i] * 1000, report));
    }

    auto* timer = new QTimer(page);
    QObject::connect(timer, &QTimer::timeout, page, [progress, bars] {
        // A bar never goes back: if the finished handler has set 100 and the last report was 96,
        // it stays at 100.
        for (int i = 0; i < bars->size(); ++i)
            bars->at(i)->setValue(qMax(bars->at(i)->value(), (*progress)[std::size_t(i)].load()));
    });
    timer->start(100);
    return page;
}

// False until the last job has ended, and also for a page that lacks the property, as an invalid
// QVariant converts to false.
bool mediaTabReady(QWidget* page)
{
    return page->property(doneProperty).toBool();
}

DEMO_TAB(
    { 20, QStringLiteral("Media jobs"), QStringLiteral("media"), makeMediaTab, mediaTabReady });

} // namespace
