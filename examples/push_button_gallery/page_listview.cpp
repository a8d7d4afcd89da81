// The thumbnail list view under the library style sheet: cells normal,
// hovered (with the menu button), selected, disabled and still waiting for
// a thumbnail, the add tile after the last cell, and an empty view whose
// add tile stands in the middle.

#include "gallerypage.h"

#include "media/rcommonlistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"
#include "media/rlistviewitemex.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A test card: colour bars, a gradient and the clip's number.
QImage card(int index)
{
    // A new QImage has undefined pixels, so the bars (120 rows) and the ramp (60 rows) must cover
    // all 180.
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor bars[]
        = { Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue };
    // Integer division puts the bars at 0, 45, 91, 137, 182, 228 and 274; a width of 46 covers the
    // widest gap, so no unpainted strip shows, and the last bar ends at exactly 320. Adding index
    // rotates the colours: card 0 starts white, card 1 yellow.
    for (int i = 0; i < 7; ++i)
        painter.fillRect(i * 320 / 7, 0, 320 / 7 + 1, 120, bars[(i + index) % 7]);
    QLinearGradient ramp(0, 0, 320, 0);
    ramp.setColorAt(0, Qt::black);
    ramp.setColorAt(1, QColor::fromHsv(index * 50 % 360, 200, 230));
    painter.fillRect(0, 120, 320, 60, ramp);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 120, 320, 60), Qt::AlignCenter, QString::number(index + 1));
    return image;
}

// The constructor builds both views and fills one; showStates then marks single cells by position,
// so the order of the names decides which clip shows which state.
class Page : public QWidget
{
public:
    Page()
    {
        setWindowTitle(QStringLiteral("List view"));
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, RAppTheme::instance()->mainWindowColors().background);
        setPalette(palette);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(8);
        grid->addWidget(heading(QStringLiteral("Cells: normal, hover, selected, disabled, waiting; "
                                               "the add tile")),
            0, 0);
        grid->addWidget(heading(QStringLiteral("Empty view")), 0, 1);

        m_cells = new RListViewEx;
        m_cells->setShowAddItem(true);
        m_cells->setFixedSize(DPIScaled(520), DPIScaled(300));
        const char* names[] = { "harbour.mp4", "market square at noon.mp4", "ferry.mp4",
            "archive.mp4", "rendering.mp4" };
        for (int i = 0; i < 5; ++i) {
            auto* item = new RData(this);
            item->kind = 0;
            item->name = QString::fromLatin1(names[i]);
            item->is_local_file = false;
            // The .invalid domain is reserved and never resolves, so no real clip stands behind
            // the name.
            item->url = QStringLiteral("https://media.invalid/") + item->name;
            // The fifth item gets no image path and so stays the waiting cell. The others have
            // their PNG written before addItem is called.
            if (i < 4) {
                item->image = m_folder.filePath(QStringLiteral("card%1.png").arg(i));
                card(i).save(item->image);
            }
            item->setDisplayWidget(new RCommonListViewItemPanel(DPIScaled(114), DPIScaled(104)));
            m_cells->addItem(item);
        }
        grid->addWidget(m_cells, 1, 0);

        m_empty = new RListViewEx;
        m_empty->setShowAddItem(true);
        m_empty->setFixedSize(DPIScaled(300), DPIScaled(300));
        grid->addWidget(m_empty, 1, 1);
    }

    void showStates()
    {
        const QList<RListViewItemEx*> cells = m_cells->getItemList(false);
        // The highest index used below is 3, but unless all five clips are there no state is set.
        // Cells 0 and 4 are left alone as the normal and the waiting one.
        if (cells.size() < 5)
            return;
        cells.at(1)->setState(StateHover);
        // The display widget gets an enter event of its own besides the cell's hover state;
        // without data only the state is set.
        if (RData* data = cells.at(1)->getData())
            gallery::sendEnter(data->getDisplayWidget());
        cells.at(2)->setSelected(true, true);
        cells.at(3)->setEnabled(false);
    }

private:
    QLabel* heading(const QString& text)
    {
        auto* label = new QLabel(text);
        label->setStyleSheet(
            QStringLiteral("color: %1;").arg(RAppTheme::instance()->textColor().name()));
        return label;
    }

    // Holds the card PNGs; QTemporaryDir deletes the folder with the page, so the image paths are
    // good only while the page lives.
    QTemporaryDir m_folder;
    RListViewEx* m_cells = nullptr;
    RListViewEx* m_empty = nullptr;
};

GALLERY_PAGE({ QStringLiteral("listview"), [] { return static_cast<QWidget*>(new Page); },
    [](QWidget* page) { static_cast<Page*>(page)->showStates(); }, true });

} // namespace
