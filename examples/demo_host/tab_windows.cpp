// The "Windows" tab: a file downloaded in the library's download dialog, an
// overlay box over a preview panel, which reports where it lies as fractions
// of the panel, and a button opening a frameless window that the resize
// agent resizes and moves.

#include "tab_windows.h"

#include "demoregistry.h"

#include "foundation/folders.h"
#include "shell/rdownloadfiledlg.h"
#include "shell/rresizecontrol.h"
#include "shell/rresizewndagent.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const float kVideoRatio = 9.0f / 16.0f;

// The panel under the box: the box keeps its fractions when the panel
// changes size.
class PreviewPanel : public RPanel
{
public:
    PreviewPanel()
        : RPanel(NoLayout)
    {
        // A preview stays dark in either theme, as a video would.
        setBackgroundColor(QColor(38, 42, 50));
        setRadius(float(DPIScaled(6)));
        box = new RResizeControl(this);
        box->setWHRatio(kVideoRatio);
        box->setCheckBorder(true, false);
        setMinimumSize(DPIScaled(320), DPIScaled(180));
    }

    RResizeControl* box = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        RPanel::resizeEvent(event);
        box->updateSize();
    }
};

QString fractionsText(float top, float left, float bottom, float right, bool finished)
{
    return QStringLiteral("Box: top %1, left %2, bottom %3, right %4%5")
        .arg(top, 0, 'f', 3)
        .arg(left, 0, 'f', 3)
        .arg(bottom, 0, 'f', 3)
        .arg(right, 0, 'f', 3)
        .arg(finished ? QString() : QStringLiteral(" (moving)"));
}

} // namespace

QWidget* makeOverlayDemo()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("overlayDemo"));
    // Shown on its own in a picture: the theme's background from the demo's
    // sheet, as the pages have it.
    page->setProperty("demoPage", true);
    page->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(page);
    auto* panel = new PreviewPanel;
    layout->addWidget(panel, 1);
    auto* report = new QLabel;
    layout->addWidget(report);
    QObject::connect(panel->box, &RResizeControl::signalSizeChange, report,
        [report](float top, float left, float bottom, float right, bool finished) {
            report->setText(fractionsText(top, left, bottom, right, finished));
        });
    panel->resize(DPIScaled(480), DPIScaled(270));
    panel->box->setSizeAndPosPercent(0.2f, 0.2f, 0.2f, 0.2f, true);
    return page;
}

QMainWindow* makeAgentWindow()
{
    auto* window = new QMainWindow(nullptr, Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The agent paints before the window's children: its border shows
    // through a translucent window and a transparent central widget.
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setWindowTitle(QStringLiteral("Resize agent"));
    // The centre stays free for the agent's centre mark.
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(DPIScaled(16), DPIScaled(16), DPIScaled(16), DPIScaled(16));
    auto* close = new RPushButton(QStringLiteral("Close"), ButtonStyle::Primary);
    close->setFixedSize(DPIScaled(90), DPIScaled(28));
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addStretch(1);
    auto* hint = new QLabel(
        QStringLiteral("Drag a border or a corner to resize (16:9 is kept), the inside to move."));
    hint->setStyleSheet(QStringLiteral("color: white; background-color: rgba(20, 20, 28, 170);"
                                       "border-radius: %1px; padding: %2px;")
                            .arg(DPIScaled(6))
                            .arg(DPIScaled(6)));
    layout->addWidget(hint, 0, Qt::AlignHCenter | Qt::AlignBottom);
    window->setCentralWidget(central);
    window->resize(DPIScaled(640), int(DPIScaled(640) * kVideoRatio));
    new RResizeWndAgent(window, kVideoRatio);
    return window;
}

namespace {

// Where a download of the URL goes: the demo's documents folder, under the
// URL's last path segment stripped of any folder part.
QString downloadTarget(const QString& url)
{
    QString name = QFileInfo(QUrl(url).fileName()).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("download.bin");
    return QDir(getDocFolder(QStringLiteral("Downloads"))).filePath(name);
}

// A URL field, a modal switch and a Download button; the line below says
// how the last download ended.
QLayout* makeDownloadRow(QWidget* page)
{
    auto* column = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    auto* url = new QLineEdit;
    url->setPlaceholderText(QStringLiteral("http://host/path/file.zip"));
    url->setMinimumWidth(DPIScaled(360));
    row->addWidget(url, 1);
    auto* modal = new QCheckBox(QStringLiteral("Modal"));
    modal->setChecked(true);
    row->addWidget(modal);
    auto* start = new RPushButton(QStringLiteral("Download"), ButtonStyle::Primary);
    start->setFixedSize(DPIScaled(120), DPIScaled(34));
    row->addWidget(start);
    column->addLayout(row);
    auto* outcome = new QLabel(QStringLiteral("Type a URL and press Download."));
    column->addWidget(outcome);
    QObject::connect(start, &QPushButton::clicked, page, [url, modal, outcome] {
        const QString address = url->text().trimmed();
        if (address.isEmpty()) {
            outcome->setText(QStringLiteral("No URL."));
            return;
        }
        const QString target = downloadTarget(address);
        auto* dialog = new RDownloadFileDlg(QStringLiteral("Downloading"));
        dialog->setIsModel(modal->isChecked());
        QObject::connect(dialog, &RDownloadFileDlg::signalFinished, outcome,
            [outcome](const QString& file) { outcome->setText(QStringLiteral("Saved ") + file); });
        QObject::connect(
            dialog, &RDownloadFileDlg::signalError, outcome, [outcome](const QString& error) {
                outcome->setText(QStringLiteral("Failed: ") + error);
            });
        QObject::connect(dialog, &RDownloadFileDlg::signalClose, outcome,
            [outcome] { outcome->setText(QStringLiteral("Closed without the file.")); });
        outcome->setText(QStringLiteral("Downloading to ") + target);
        dialog->download(address, target, 4);
    });
    return column;
}

QWidget* makeWindowsTab()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("windowsContent"));
    outer->addWidget(content);
    auto* layout = new QVBoxLayout(content);

    layout->addLayout(makeDownloadRow(page));
    layout->addSpacing(DPIScaled(10));

    layout->addWidget(new QLabel(QStringLiteral("Overlay box: drag its inside, edges or corners; "
                                                "click it, then nudge it with the arrow keys.")));
    layout->addWidget(makeOverlayDemo(), 1);

    auto* row = new QHBoxLayout;
    auto* open = new RPushButton(QStringLiteral("Open agent window"), ButtonStyle::Secondary);
    open->setFixedSize(DPIScaled(180), DPIScaled(34));
    auto* opened = new QPointer<QMainWindow>;
    QObject::connect(page, &QObject::destroyed, [opened] {
        if (*opened)
            (*opened)->close();
        delete opened;
    });
    QObject::connect(open, &QPushButton::clicked, page, [opened] {
        if (!*opened) {
            *opened = makeAgentWindow();
            (*opened)->move(DPIScaled(120), DPIScaled(120));
        }
        (*opened)->show();
        (*opened)->raise();
    });
    row->addWidget(open);
    row->addStretch(1);
    layout->addLayout(row);
    return page;
}

} // namespace

DEMO_TAB({ 60, QStringLiteral("Windows"), QStringLiteral("windows"), makeWindowsTab, {} });
