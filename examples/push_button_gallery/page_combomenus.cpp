// The choosers: combo box, language box, drop-down list and drop-down
// button closed in every state, and their pop-ups (and a menu) open, as
// pictures grabbed from the shown windows. Shown under the library sheet.

#include "gallerypage.h"

#include "widgets/controls/rcombobox.h"
#include "widgets/controls/rdropdownbutton.h"
#include "widgets/controls/rdropdownlist.h"
#include "widgets/controls/rdropdownlistpoppanel.h"
#include "widgets/controls/rmenu.h"
#include "widgets/localemapping.h"
#include "widgets/rapptheme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Used directly as grid columns, with column 0 left for the row names. The head of a column is
// heads[c - 1], so Focused (3) takes heads[2].
enum Column
{
    Normal = 1,
    Hover,
    Focused,
    Disabled
};

// One size for the cells, for the off-page controls that open the pop-ups and for the least width
// of the pictures, so they line up.
const QSize kCell(170, 30);

// Counts from 0 because the value indexes the rows[] names, while the grid row is kind + 1: List
// is 2, named by rows[2] and placed in row 3. The building loop runs from Combo to Button, so a
// new kind belongs between them and needs a name in rows[] and a case in make().
enum Kind
{
    Combo,
    Language,
    List,
    Button
};

// Lets pending show, layout and paint events run before a picture is taken. The five rounds sleep
// for 100 ms in total and handle events for up to about 20 ms each, so a call usually takes
// between 0.1 and 0.2 seconds. Handlers and timers of the page can run in the meantime.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

// A shown window as a picture on the page's background (translucent menus
// have transparent corners).
QPixmap picture(QWidget* window, const QColor& background)
{
    settle();
    const QPixmap shot = window->grab();
    // size() counts device pixels. With a ratio of 2, a 170 x 30 window gives a 340 x 60 picture.
    QPixmap out(shot.size());
    // Must be set before the painter is opened. Both pixmaps then share one scale and the shot
    // covers the whole background; without it the result would also be shown at double size on
    // such a screen.
    out.setDevicePixelRatio(shot.devicePixelRatio());
    out.fill(background);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, shot);
    return out;
}

// The constructor lays out the closed controls in a grid and leaves four empty labels under it.
// showStates() then fills those labels with pictures of pop-ups opened from temporary controls,
// and puts the grid's own controls into their states. The grabbed pictures are needed because
// pop-ups close one another and only one widget can have the focus, so not all of it could be live
// at once.
class Page : public QWidget
{
public:
    Page()
    {
        setWindowTitle(QStringLiteral("Combo boxes and menus"));
        auto* page = new QVBoxLayout(this);
        page->setContentsMargins(16, 16, 16, 16);
        page->setSpacing(10);
        // Created without a parent, since addLayout() takes it over. Widgets added to it become
        // children of the page.
        m_grid = new QGridLayout;
        page->addLayout(m_grid);
        m_grid->setHorizontalSpacing(12);
        m_grid->setVerticalSpacing(10);
        const char* heads[] = { "normal", "hover", "focused", "disabled" };
        for (int c = Normal; c <= Disabled; ++c)
            m_grid->addWidget(label(QString::fromLatin1(heads[c - 1])), 0, c, Qt::AlignCenter);
        const char* rows[] = { "RComboBox", "GetLangCombox", "RDropDownList", "RDropdownButton" };
        for (int kind = Combo; kind <= Button; ++kind) {
            m_grid->addWidget(label(QString::fromLatin1(rows[kind])), kind + 1, 0);
            for (int c = Normal; c <= Disabled; ++c) {
                // Only the combo boxes take keyboard focus.
                if (c == Focused && (kind == List || kind == Button)) {
                    // This note is not recorded in m_cells, so showStates() never meets a list or
                    // button in the focused column.
                    m_grid->addWidget(
                        label(QStringLiteral("(no focus)")), kind + 1, c, Qt::AlignCenter);
                    continue;
                }
                QWidget* cell = make(Kind(kind));
                cell->setFixedSize(kCell);
                m_grid->addWidget(cell, kind + 1, c);
                m_cells << Cell { cell, Kind(kind), c };
            }
        }
        // The pictures keep their own widths: a row of their own under the
        // grid of fixed-width cells.
        page->addWidget(label(QStringLiteral("open pop-ups: combo box list, menu, drop-down "
                                             "list panel, drop-down button menu")));
        auto* shots = new QHBoxLayout;
        shots->setSpacing(12);
        // The position in m_shots is what shootPopups() goes by: 0 combo box list, 1 menu, 2 list
        // panel, 3 button menu. The caption above names them in the same order.
        for (int i = 0; i < 4; ++i) {
            auto* shot = new QLabel;
            shot->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            shot->setMinimumWidth(kCell.width());
            shots->addWidget(shot, 0, Qt::AlignLeft | Qt::AlignTop);
            m_shots << shot;
        }
        shots->addStretch();
        page->addLayout(shots);
        page->addStretch();

        const RAppTheme* theme = RAppTheme::instance();
        // Kept in a member because picture() needs the same colour later, when the pop-ups are
        // laid over it.
        m_background = theme->mainWindowColors().background;
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, m_background);
        setPalette(palette);
        setAutoFillBackground(true);
        // The library sheet gives every QLabel one fixed light colour; the
        // page's own headings take the theme's text colour instead.
        for (QLabel* l : qAsConst(m_labels))
            l->setStyleSheet(QStringLiteral("color: %1;").arg(theme->textColor().name()));
    }

    // The order matters. The pop-ups come first, as opening them can move activation and focus;
    // the states follow, and the focus is settled at the end. The language box leaves the grid on
    // the way, so this is meant to run once per page.
    void showStates()
    {
        shootPopups();
        QWidget* focused = nullptr;
        QWidget* language = nullptr;
        for (const Cell& cell : qAsConst(m_cells)) {
            switch (cell.column) {
            case Hover:
                // The sheet's :hover needs the attribute that the real
                // pointer would set; the buttons' images follow Enter.
                cell.widget->setAttribute(Qt::WA_UnderMouse, true);
                gallery::sendEnter(cell.widget);
                cell.widget->update();
                break;
            // Only Combo and Language have a cell in this column, so whatever is not Combo is the
            // language box. Both are just noted here and get the focus after the loop, one after
            // the other.
            case Focused:
                (cell.kind == Combo ? focused : language) = cell.widget;
                break;
            case Disabled:
                // Through each one's own type: RWidget's setEnabled hides
                // QWidget's.
                if (auto* list = qobject_cast<RDropDownList*>(cell.widget))
                    list->setEnabled(false);
                else if (auto* button = qobject_cast<RDropdownButton*>(cell.widget))
                    button->setEnabled(false);
                else
                    cell.widget->setEnabled(false);
                break;
            default:
                break;
            }
        }
        // One widget holds the focus: the language box is pictured with
        // it, then the combo box keeps it.
        activateWindow();
        // Qt allows one focus widget at a time, so the focused language box is replaced by a
        // picture of itself before the focus moves on.
        if (language) {
            language->setFocus();
            // The focus change only schedules a repaint. Events have to run for the focused look
            // to be on screen.
            settle();
            auto* still = new QLabel;
            still->setFixedSize(kCell);
            still->setPixmap(language->grab());
            // The layout hands back the item it held the box in.
            delete m_grid->replaceWidget(language, still);
            // replaceWidget() takes the box out of the layout but leaves it a visible child of the
            // page, where it would lie over its own picture.
            language->hide();
        }
        // Done after the language box is hidden, because hiding the widget that has the focus
        // makes Qt pass the focus on.
        if (focused)
            focused->setFocus();
        // Room for the pictures, which came after the first layout
        // (adjustSize would stop at two thirds of the screen).
        resize(sizeHint());
    }

private:
    struct Cell
    {
        QWidget* widget;
        Kind kind;
        int column;
    };

    // Returns a new control without a parent, which the grid then adopts. Each kind returns from
    // its case. The null at the end would be dereferenced by the constructor, so a new kind must
    // get a case here.
    QWidget* make(Kind kind)
    {
        switch (kind) {
        case Combo: {
            auto* box = new RComboBox;
            box->addItems({ QStringLiteral("H.264 (MP4)"), QStringLiteral("H.265 (MP4)"),
                QStringLiteral("VP9 (WebM)"), QStringLiteral("ProRes (MOV)") });
            return box;
        }
        case Language: {
            RComboBox* box = GetLangCombox(nullptr);
            box->setCurrentIndex(3);
            return box;
        }
        case List: {
            auto* list = new RDropDownList;
            list->setText(QStringLiteral("Summer holiday 2023 - final cut.mp4"));
            // Alpha 40 of 255 is about 16 percent white, so the page's background shows through
            // and the look depends on the theme.
            list->setBackgroundColor(QColor(255, 255, 255, 40), 4);
            return list;
        }
        case Button: {
            auto* button = new RDropdownButton;
            button->setText(QStringLiteral("1080p"));
            button->addAction(QStringLiteral("720p"), nullptr, nullptr, true);
            button->addAction(QStringLiteral("1080p"), nullptr, nullptr, true);
            button->selectAction(1);
            return button;
        }
        }
        return nullptr;
    }

    // Adds the label to m_labels, which the constructor colours at its end. Labels made later, or
    // with new directly, are left out.
    QLabel* label(const QString& text)
    {
        auto* l = new QLabel(text);
        l->setMinimumHeight(kCell.height());
        m_labels << l;
        return l;
    }

    // Each pop-up opened from a control of the page, grabbed, and closed.
    void shootPopups()
    {
        auto* box = new RComboBox(this);
        // Child geometry is relative to the page, so the box ends at x = -230, outside the visible
        // area. It still counts as shown, and can open its pop-up without appearing among the
        // cells.
        box->setGeometry(-400, -400, kCell.width(), kCell.height());
        for (int i = 0; i < 8; ++i)
            box->addItem(QStringLiteral("Preset %1").arg(i + 1));
        // Indexes start at 0 and the names at 1, so this selects "Preset 3".
        box->setCurrentIndex(2);
        box->show();
        // Called through QComboBox, where showPopup() is public. It is virtual, so an override in
        // RComboBox still runs.
        static_cast<QComboBox*>(box)->showPopup();
        // view() is only the list inside the pop-up. Its window() is the container, with frame and
        // margins.
        m_shots.at(0)->setPixmap(picture(box->view()->window(), m_background));
        static_cast<QComboBox*>(box)->hidePopup();
        box->deleteLater();

        // Lives on the stack, so it is destroyed when this method returns, before the page that is
        // its parent.
        RMenu menu(this);
        menu.addAction(QStringLiteral("&Open project..."));
        QAction* grid = menu.addAction(QStringLiteral("Show grid"));
        grid->setCheckable(true);
        grid->setChecked(true);
        menu.addSeparator();
        menu.addMenu(QStringLiteral("Export"))->addAction(QStringLiteral("MP4"));
        auto* search = new QLineEdit;
        search->setPlaceholderText(QStringLiteral("Search"));
        menu.addWidget(search);
        menu.adjust_width();
        // popup() returns at once, whereas exec() would block here until the menu closed and no
        // picture could be taken. The point is the page's lower left corner in screen coordinates.
        menu.popup(mapToGlobal(QPoint(0, height())));
        m_shots.at(1)->setPixmap(picture(&menu, m_background));
        menu.hide();

        auto* list = new RDropDownList(this);
        list->setGeometry(-400, -400, kCell.width(), kCell.height());
        list->setText(QStringLiteral("Recent folders"));
        auto* folders = new QListWidget;
        folders->addItems({ QStringLiteral("Videos"), QStringLiteral("Desktop"),
            QStringLiteral("Projects/2023"), QStringLiteral("Downloads") });
        folders->resize(kCell.width(), 110);
        list->setDropDownPanel(folders);
        list->show();
        // The list is opened by a press, as a user would do it, so the panel comes up through the
        // control's own handling.
        gallery::sendPress(list);
        // If no panel is found among the list's children, the third label just stays empty.
        if (auto* panel = list->findChild<RDropDownListPopPanel*>())
            m_shots.at(2)->setPixmap(picture(panel, m_background));
        list->hidePopup();
        list->deleteLater();

        auto* button = new RDropdownButton(this);
        button->setGeometry(-400, -400, kCell.width(), kCell.height());
        for (const char* text : { "720p", "1080p", "1440p", "2160p (4K)" })
            button->addAction(QString::fromLatin1(text), nullptr, nullptr, true);
        button->addSeparator();
        button->addAction(QStringLiteral("Custom..."), nullptr, nullptr, true);
        button->selectAction(1);
        button->show();
        gallery::sendPress(button);
        if (auto* buttonMenu = button->findChild<RMenu*>())
            m_shots.at(3)->setPixmap(picture(buttonMenu, m_background));
        // Looked up again because picture() has run events since the last lookup, and a menu may
        // have been deleted in them.
        if (auto* buttonMenu = button->findChild<RMenu*>())
            buttonMenu->hide();
        button->deleteLater();
    }

    QGridLayout* m_grid = nullptr;
    QList<Cell> m_cells;
    QList<QLabel*> m_labels;
    // Filled with four empty labels by the constructor. shootPopups() reaches them by fixed index,
    // so their number and order must match.
    QList<QLabel*> m_shots;
    QColor m_background;
};

// The cast back to Page is unchecked and relies on the widget having come from the factory beside
// it.
GALLERY_PAGE({ QStringLiteral("combo-menus"), [] { return static_cast<QWidget*>(new Page); },
    [](QWidget* page) { static_cast<Page*>(page)->showStates(); }, true });

} // namespace
