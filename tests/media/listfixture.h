#pragma once

// What the list-view suites share: thumbnails made by Debian's ffmpeg, and
// items bound to a stock panel whose cell is 120 x 108 with margins of 2.

#include "media/rcommonlistviewitempanel.h"
#include "media/rdata.h"
#include "media/rlistviewex.h"
#include "media/rlistviewitemex.h"
#include "messageboxwatch.h"
#include "shell/rmessagebox.h"
#include "shell/rtitlebar.h"
#include "systemtool.h"
#include "widgets/controls/rpushbutton.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtTest>

namespace listfixture {

// A panel 114 x 104: with margins of 2 its cell is 120 x 108.
constexpr int kPanelWidth = 114;
constexpr int kPanelHeight = 104;

// One frame of a lavfi source ("testsrc=size=320x180", "color=red:size=400x300"),
// written by ffmpeg as JPEG or PNG (by the file's suffix). Empty on failure.
inline QString makeFrame(const QString& path, const QString& source)
{
    systemTool(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"), source, QStringLiteral("-frames:v"),
            QStringLiteral("1"), path });
    return QImage(path).isNull() ? QString() : path;
}

inline QString makeThumbnail(const QString& path)
{
    return makeFrame(path, QStringLiteral("testsrc=size=320x180"));
}

// A video item with a stock panel; the caller (or parent) owns the item,
// the item its panel.
inline RData* makeItem(
    const QString& name, const QString& image = QString(), QObject* parent = nullptr, int kind = 0)
{
    auto* item = new RData(parent);
    item->kind = kind;
    item->name = name;
    item->image = image;
    item->is_local_file = false;
    item->url = QStringLiteral("https://media.invalid/") + name;
    item->setDisplayWidget(new RCommonListViewItemPanel(kPanelWidth, kPanelHeight));
    return item;
}

// A view with the grid figures of the examples: column space 22, row
// space 20, cell margins 2 and 120 x 108 cells.
struct Bin
{
    Bin()
    {
        view.setColSpace(22);
        view.setRowSpace(20);
        view.setItemPanelMargin(2, 2);
    }

    RListViewItemEx* add(const QString& name, const QString& image = QString())
    {
        RData* item = makeItem(name, image, &owner);
        items << item;
        RListViewItemEx* cell = view.addItem(item);
        if (cell)
            cells << cell;
        return cell;
    }
    void add(int count)
    {
        for (int i = 0; i < count; ++i)
            add(QStringLiteral("clip%1.mp4").arg(cells.size()));
    }
    // The view at a size whose centre widget is `centre` wide (no vertical
    // bar while the cells fit).
    bool show(int centre, int height = 600)
    {
        view.resize(centre, height);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
    QScrollArea* area() { return view.findChild<QScrollArea*>(); }
    // The widget the cells live in.
    QWidget* centre() { return centreOf(area()); }
    static QWidget* centreOf(QScrollArea* area)
    {
        return area->widget()->findChild<QWidget*>(
            QStringLiteral("CenterPanel"), Qt::FindDirectChildrenOnly);
    }
    QList<int> selected()
    {
        QList<int> indexes;
        const auto list = view.getSelectedItemList();
        for (RListViewItemEx* cell : list)
            indexes << view.getItemIndex(cell);
        return indexes;
    }
    QList<int> selectedStates()
    {
        QList<int> indexes;
        for (int i = 0; i < cells.size(); ++i) {
            if (cells.at(i)->isSelected())
                indexes << i;
        }
        return indexes;
    }
    QStringList order()
    {
        QStringList names;
        const auto list = view.getItemList(false);
        for (RListViewItemEx* cell : list)
            names << cell->getData()->name;
        return names;
    }

    QObject owner;
    RListViewEx view;
    QList<RData*> items;
    QList<RListViewItemEx*> cells;
};

// Answers every message box that shows while it lives, as a user would,
// with the dialog button `button` (2 Yes, 3 No), and records each box's
// title and text.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(int button)
        : m_button(button)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            RMessageBox* box = openMessageBox();
            if (!box)
                return;
            auto* text = box->findChild<QLabel*>(QStringLiteral("MsgBoxLable"));
            asked << box->getTitleBar()->windowTitle().trimmed()
                  << (text ? text->text() : QString());
            box->getBtn(m_button)->click();
        });
        m_poll.start();
    }
    void setButton(int button) { m_button = button; }

    QStringList asked;

private:
    int m_button;
    QTimer m_poll;
};

} // namespace listfixture
