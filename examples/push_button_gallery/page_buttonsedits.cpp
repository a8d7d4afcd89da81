// The image, icon and check buttons, the switch, labels and edits of the kit,
// normal, hovered and disabled, and checked, focused or elided where that
// applies, under the library style sheet.

#include "gallerypage.h"

#include "widgets/controls/rcheckbox.h"
#include "widgets/controls/rfoldertextedit.h"
#include "widgets/controls/rhotkeyeditor.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/controls/riconeditor.h"
#include "widgets/controls/rimagebutton.h"
#include "widgets/controls/rlabel.h"
#include "widgets/controls/rlineedit.h"
#include "widgets/controls/rswitcherbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QApplication>
#include <QGridLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The values double as grid column numbers, so they start at 1: column 0 holds the row names. The
// heading text for a column is found at heads[c - 1], which gives heads[3] for Special (4). A new
// state needs its own heading and, unless its look is set when the widget is made, a case in
// showStates().
enum Column
{
    Normal = 1,
    Hover,
    Disabled,
    Special, // checked, focused or elided
};

// Far too long for the 150 to 170 pixel wide cells it is put in, so those controls have to deal
// with text that does not fit.
const char kLongPath[] = "/home/editor/Videos/Projects/2024 Summer trip/exports/final cut.mp4";

// The page is made in the theme it shows.
QColor textColour()
{
    return RAppTheme::instance()->textColor();
}

// What the pointer over the widget gives it: the under-mouse flag that
// sheets' :hover follows, the enter event and the hover events buttons track.
void hoverOver(QWidget* widget)
{
    // Setting the attribute alone neither sends an event nor repaints, hence the events below and
    // the update() at the end.
    widget->setAttribute(Qt::WA_UnderMouse, true);
    gallery::sendEnter(widget);
    // The middle of the widget in its own coordinates, rounded down to whole pixels: a 40 x 20
    // widget gives (19, 9).
    const QPointF centre = widget->rect().center();
    for (QEvent::Type type : { QEvent::HoverEnter, QEvent::HoverMove }) {
        // The old position (-1, -1) lies outside the widget, so the event reads as a pointer
        // coming in from elsewhere.
        QHoverEvent hover(type, centre, QPointF(-1, -1));
        // sendEvent() delivers before it returns, so the event can live on the stack. postEvent()
        // would need one from the heap.
        QApplication::sendEvent(widget, &hover);
    }
    widget->update();
}

// RWidget's setEnabled hides QWidget's: the composite controls are disabled
// through their own type, so their state follows.
void disable(QWidget* widget)
{
    // QWidget::setEnabled() is not virtual, so the static type of the pointer decides which
    // version runs. Calling it through the plain QWidget pointer would bypass the one in RWidget.
    if (auto* composite = qobject_cast<RWidget*>(widget))
        composite->setEnabled(false);
    else
        widget->setEnabled(false);
}

// Works in two stages. The constructor builds one row per control through addRow(), whose factory
// makes a new widget for each column, and records them in m_cells. Later showStates() walks that
// list and applies what has to be done to a finished widget: hover, disabling, selection, eliding
// and focus. Looks that are mere properties, such as a checked box or a long text, are already set
// by the factories from the column they are given.
class Page : public QWidget
{
public:
    Page()
    {
        setWindowTitle(QStringLiteral("Buttons and edits"));
        // Without this the window colour that followTheme() puts in the palette would not be
        // painted by a plain child widget.
        setAutoFillBackground(true);
        // Made with the page as parent, the grid becomes its layout and reparents what is added to
        // it. That is why the factories below create their widgets without a parent.
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(16, 16, 16, 16);
        m_grid->setHorizontalSpacing(14);
        m_grid->setVerticalSpacing(10);
        const char* heads[] = { "normal", "hover", "disabled", "checked / focused / elided" };
        for (int c = Normal; c <= Special; ++c)
            m_grid->addWidget(heading(QString::fromLatin1(heads[c - 1])), 0, c, Qt::AlignCenter);

        // The factory ignores its column: the four buttons are built alike, and any difference
        // between them comes from showStates().
        addRow(QStringLiteral("RIconButton"), [](int) -> QWidget* {
            auto* button = new RIconButton;
            button->setFixedSize(DPIScaled(28), DPIScaled(28));
            button->setImage(QStringLiteral(":/Skin/Control/folder_0.svg"),
                QStringLiteral(":/Skin/Control/folder_1.svg"), QString(),
                QSize(DPIScaled(18), DPIScaled(18)), 0);
            return button;
        });
        addRow(QStringLiteral("RImageButton, image left"), [](int column) -> QWidget* {
            auto* button = new RImageButton(RImageButton::ImageButtonType::ImageLeft, 6);
            button->set_images(QStringLiteral(":/Skin/Control/listview_add.svg"),
                QStringLiteral(":/Skin/Control/listview_add_1.svg"),
                QSize(DPIScaled(16), DPIScaled(16)));
            // Only the title depends on the column here. The selected state itself is applied in
            // showStates().
            button->set_title(
                column == Special ? QStringLiteral("Selected") : QStringLiteral("Add"));
            button->setBackgroundColor(QColor(0x3A, 0x3D, 0x4A), QColor(0x4A, 0x4E, 0x5E),
                QColor(0x25, 0x4E, 0x70), false);
            // Darker than the grey the disabled title takes.
            button->setBackgroundColor(QColor(0x2A, 0x2C, 0x35), StateDisabled);
            button->setFixedSize(DPIScaled(120), DPIScaled(32));
            return button;
        });
        addRow(QStringLiteral("RImageButton, image top"), [](int) -> QWidget* {
            auto* button = new RImageButton(RImageButton::ImageButtonType::ImageTop, 2);
            button->set_images(QStringLiteral(":/Skin/Control/download_0.svg"),
                QStringLiteral(":/Skin/Control/download_1.svg"),
                QStringLiteral(":/Skin/Control/download_2.svg"));
            button->set_image_size(QSize(DPIScaled(20), DPIScaled(20)));
            button->set_title(QStringLiteral("Download"));
            // The colour is read once, while the page is being built, so a later change of theme
            // would not reach this title.
            button->set_title_stytle(textColour());
            button->setFixedSize(DPIScaled(120), DPIScaled(48));
            return button;
        });
        addRow(QStringLiteral("RImageButton, text only"), [](int) -> QWidget* {
            auto* button = new RImageButton(RImageButton::ImageButtonType::TextOnly, 0);
            button->set_title(QStringLiteral("Text button"));
            button->set_title_aligment(Qt::AlignCenter);
            button->set_title_stytle(textColour());
            button->setBorderEx(1, 0, QColor(0x80, 0x80, 0x90));
            button->setFixedSize(DPIScaled(120), DPIScaled(30));
            return button;
        });
        addRow(QStringLiteral("RCheckBox"), [](int column) -> QWidget* {
            auto* box = new RCheckBox(QStringLiteral("Check"));
            // The checked state is set here at creation, so showStates() has no case for check
            // boxes. The switch below is handled the same way.
            box->setChecked(column == Special);
            return box;
        });
        addRow(QStringLiteral("RSwitcherButton"), [](int column) -> QWidget* {
            auto* button = new RSwitcherButton;
            button->setFixedSize(DPIScaled(40), DPIScaled(20));
            button->setTurnOn(column == Special, false);
            return button;
        });
        addRow(QStringLiteral("RLabel"), [](int column) -> QWidget* {
            // The long path is only put in here. Its eliding is turned on in showStates(), which
            // finds the label by its type.
            auto* label = new RLabel(
                column == Special ? QString::fromLatin1(kLongPath) : QStringLiteral("A label"));
            label->setTextColor(textColour());
            label->setFixedWidth(DPIScaled(150));
            return label;
        });
        addRow(QStringLiteral("RLineEdit"), [](int) -> QWidget* {
            auto* edit = new RLineEdit(QStringLiteral("Line edit"));
            edit->setFixedSize(DPIScaled(150), DPIScaled(28));
            return edit;
        });
        addRow(QStringLiteral("RIconEditor"), [](int column) -> QWidget* {
            auto* editor = new RIconEditor;
            editor->setIcon(QStringLiteral(":/Skin/Control/date_0.svg"),
                QStringLiteral(":/Skin/Control/date_1.svg"), QString());
            // The last column holds a text and the others only a placeholder, so the row shows
            // both looks. The folder edit below does the same.
            if (column == Special)
                editor->setText(QString::fromLatin1(kLongPath));
            else
                editor->setPlaceholderText(QStringLiteral("Pick a date"));
            editor->setFixedSize(DPIScaled(170), DPIScaled(27));
            return editor;
        });
        addRow(QStringLiteral("RFolderTextEdit"), [](int column) -> QWidget* {
            // The hover column gets the File type and the other three get Folder, so the row
            // covers both types. The placeholder text is the same for either.
            auto* edit
                = new RFolderTextEdit(nullptr, column == Hover ? EditType::File : EditType::Folder);
            if (column == Special)
                edit->setText(QString::fromLatin1(kLongPath));
            else
                edit->setPlaceholderText(QStringLiteral("Choose a folder"));
            edit->setFixedSize(DPIScaled(170), DPIScaled(27));
            return edit;
        });
        addRow(QStringLiteral("RHotKeyEditor"), [](int column) -> QWidget* {
            auto* editor = new RHotKeyEditor;
            editor->set_hot_key(
                column == Special ? QStringLiteral("Meta+F") : QStringLiteral("Ctrl+Shift+F"));
            editor->setFixedSize(DPIScaled(150), DPIScaled(28));
            return editor;
        });
        // Has to come after the last addRow(), because it styles the headings collected in
        // m_headings so far. A row added below this call would keep an unstyled name.
        followTheme();
    }

    // Applies the states to the finished cells, each according to its recorded column. The focus
    // comes last, after the loop, and goes to at most one widget.
    void showStates()
    {
        for (const Cell& cell : qAsConst(m_cells)) {
            switch (cell.column) {
            case Hover:
                // For most controls this is a list of one. For an RIconEditor it also holds its
                // direct children, which each get their own hover events.
                for (QWidget* target : hoverTargets(cell.widget))
                    hoverOver(target);
                break;
            case Disabled:
                disable(cell.widget);
                break;
            // Only image buttons and labels need work at this point. Other types match neither
            // cast and keep what their factory gave them.
            case Special:
                if (auto* button = qobject_cast<RImageButton*>(cell.widget))
                    button->setSelected(true);
                else if (auto* label = qobject_cast<RLabel*>(cell.widget))
                    label->setElidedText(Qt::ElideMiddle);
                break;
            default:
                break;
            }
        }
        // One widget can hold the focus: the line edit's focused look.
        if (m_focusCell) {
            // Qt gives keyboard focus only within the active window. In an inactive one,
            // setFocus() is merely remembered until the window is activated.
            window()->activateWindow();
            m_focusCell->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    // The widget is owned by the page, not by this record, so a cell must not outlive the page or
    // delete its widget.
    struct Cell
    {
        QWidget* widget;
        int column;
    };

    // An editor shows hover on its button and its line edit.
    static QList<QWidget*> hoverTargets(QWidget* widget)
    {
        // Matches classes derived from RIconEditor as well, provided they declare Q_OBJECT or not,
        // since the cast follows inheritance.
        if (qobject_cast<RIconEditor*>(widget)) {
            // The editor itself comes first, then its direct child widgets. Widgets nested deeper
            // are not hovered.
            QList<QWidget*> targets { widget };
            for (QWidget* child :
                widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                targets << child;
            return targets;
        }
        return { widget };
    }

    // Calls the factory once for each column, from 1 to 4. It must return a new widget every time,
    // since a widget can sit in only one grid cell.
    template <typename Make> void addRow(const QString& name, Make make)
    {
        // Read before anything is added, because the name below already makes the grid grow. With
        // the column heads in row 0 the count is 1, so the first control lands in row 1, the next
        // in row 2.
        const int row = m_grid->rowCount();
        m_grid->addWidget(heading(name), row, 0);
        for (int c = Normal; c <= Special; ++c) {
            QWidget* widget = make(c);
            m_grid->addWidget(widget, row, c, Qt::AlignCenter);
            m_cells.append({ widget, c });
            // The last match wins: a later row with an RLineEdit in its last column would take the
            // focus over from this one.
            if (c == Special && qobject_cast<RLineEdit*>(widget))
                m_focusCell = widget;
        }
    }

    // Headings must be made here rather than directly, since only labels listed in m_headings are
    // coloured by followTheme().
    QLabel* heading(const QString& text)
    {
        auto* label = new QLabel(text);
        label->setMinimumHeight(DPIScaled(28));
        m_headings << label;
        return label;
    }

    // The window colour of the theme, and headings in its text colour (their
    // own sheet, since the library sheet colours every label).
    void followTheme()
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, RAppTheme::instance()->mainWindowColors().background);
        setPalette(palette);
        // name() gives the colour as #rrggbb, so white text becomes "color: #ffffff;". A sheet set
        // on the label itself takes precedence over one inherited from the application.
        for (QLabel* label : qAsConst(m_headings))
            label->setStyleSheet(QStringLiteral("color: %1;").arg(textColour().name()));
    }

    QGridLayout* m_grid = nullptr;
    QList<Cell> m_cells;
    QList<QLabel*> m_headings;
    // Stays null if no row offers a line edit, in which case showStates() leaves the focus alone.
    QWidget* m_focusCell = nullptr;
};

// The static_cast is unchecked, so the second function must only be handed a widget made by the
// first. The unnamed namespace keeps Page and Column apart from the types of the same name in
// other pages.
GALLERY_PAGE({ QStringLiteral("buttons-edits"), [] { return static_cast<QWidget*>(new Page); },
    [](QWidget* page) { static_cast<Page*>(page)->showStates(); }, true });

} // namespace
