// The choosers: the language box preset to the language that suits this
// system, a combo box, a drop-down list opening a panel and a drop-down
// button with a menu; a line below tells what was chosen.

#include "demoregistry.h"

#include "widgets/comboboxvalue.h"
#include "widgets/controls/rcombobox.h"
#include "widgets/controls/rdropdownbutton.h"
#include "widgets/controls/rdropdownlist.h"
#include "widgets/controls/rdropdownlistpoppanel.h"
#include "widgets/controls/rmenu.h"
#include "widgets/localemapping.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"
#include "widgets/uiutils.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Builds a page of four choosers above one result line, and registers pictures of the two popups
// such a page opens. makeChoosersTab() presets the choosers first, then defines tell, which reads
// all four afresh and rewrites the line; the signal handlers all end in it, so no choice is stored
// separately. The page and the pictures share these tables and folderList(), so both show the same
// entries.
const char* const kResolutions[] = { "720p", "1080p", "1440p", "2160p (4K)" };
// The first entry is also the text the folder drop-down starts with, so reordering the table
// changes that preset.
const char* const kFolders[] = { "Videos", "Desktop", "Projects/2023", "Downloads" };

// The list comes back without a parent; both callers hand it on through setDropDownPanel().
QListWidget* folderList()
{
    auto* folders = new QListWidget;
    for (const char* folder : kFolders)
        folders->addItem(QString::fromLatin1(folder));
    // Set explicitly because the panel picture copies this size; at a DPIRatio() of 1.5 it is 360
    // by 180.
    folders->resize(int(240 * DPIRatio()), int(120 * DPIRatio()));
    return folders;
}

QWidget* makeChoosersTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const QSize field(int(240 * DPIRatio()), int(28 * DPIRatio()));

    RComboBox* language = GetLangCombox(page);
    language->setFixedWidth(field.width());
    const LocaleMapping suggested = getDefaultUILang();
    // The value looked up is the language code with the suffix added, so a code of "de" is sought
    // as "de.qm".
    SetComboxByData(language, suggested.code + QStringLiteral(".qm"), 0, false);
    form->addRow(QStringLiteral("Language"), language);
    // The empty label keeps the hint in the field column, under the language box.
    form->addRow(QString(),
        new QLabel(QStringLiteral("Suggested for this system: %1 (%2.qm)")
                       .arg(suggested.name, suggested.code)));

    auto* format = new RComboBox;
    format->addItems({ QStringLiteral("H.264 (MP4)"), QStringLiteral("H.265 (MP4)"),
        QStringLiteral("VP9 (WebM)"), QStringLiteral("ProRes (MOV)") });
    format->setFixedSize(field);
    form->addRow(QStringLiteral("Format"), format);

    auto* folder = new RDropDownList;
    folder->setFixedSize(field);
    folder->setBackgroundColor(QColor(128, 128, 128, 60), 4);
    folder->setText(QString::fromLatin1(kFolders[0]));
    QListWidget* folders = folderList();
    folder->setDropDownPanel(folders);
    form->addRow(QStringLiteral("Folder"), folder);

    auto* resolution = new RDropdownButton;
    resolution->setFixedSize(field);
    for (const char* text : kResolutions)
        resolution->addAction(QString::fromLatin1(text), nullptr, nullptr, true);
    // Index 1 is "1080p", the entry the menu picture ticks as well.
    resolution->selectAction(1);
    form->addRow(QStringLiteral("Resolution"), resolution);

    auto* chosen = new QLabel;
    layout->addWidget(chosen);
    layout->addStretch();
    // The capture copies the pointers, not the choices, so each call sees the present state; all
    // four choosers must therefore exist by here. The arg() call with several strings fills the
    // places in one pass, so a percent sign in a chosen text is not taken for a placeholder.
    // Without a current action the last place stays empty.
    const auto tell = [=] {
        chosen->setText(
            QStringLiteral("Chosen: %1, %2, %3, %4")
                .arg(getItemVal(language).toString(), format->currentText(), folder->getText(),
                    resolution->currentAction() ? resolution->currentAction()->text() : QString()));
    };
    QObject::connect(language, &RComboBox::signalCurrrentChanged, page, tell);
    QObject::connect(format, &RComboBox::signalCurrrentChanged, page, tell);
    // The clicked text is copied into the drop-down before tell() runs, as tell() reads it back
    // from there and not from the list.
    QObject::connect(folders, &QListWidget::itemClicked, page, [=](QListWidgetItem* item) {
        folder->setText(item->text());
        folder->hidePopup();
        tell();
    });
    // Connects just the actions present now; one added later would not update the line.
    for (QAction* action : resolution->getActionList())
        QObject::connect(action, &QAction::triggered, page, tell);
    // The presets were made before the signals were connected, so the line is filled once by hand.
    tell();
    return page;
}

DEMO_TAB({ 30, QStringLiteral("Choosers"), QStringLiteral("choosers"), makeChoosersTab, {} });

// The windows the tab opens: the drop-down button's menu and the list's panel.
DEMO_SHOT({ QStringLiteral("choosers-menu"), [] {
               auto* menu = new RMenu;
               // Qt style sheets can select by object name, so changing it may change how the menu
               // is drawn.
               menu->setObjectName(QStringLiteral("RDropdownButtonMenu"));
               for (const char* text : kResolutions) {
                   QAction* action = menu->addAction(QString::fromLatin1(text));
                   action->setCheckable(true);
                   // Compares pointers, not characters: text walks the same array, so this holds
                   // for the second entry alone.
                   action->setChecked(text == kResolutions[1]);
               }
               menu->adjust_width();
               return static_cast<QWidget*>(menu);
           } });
DEMO_SHOT({ QStringLiteral("choosers-panel"), [] {
               auto* panel = new RDropDownListPopPanel;
               QListWidget* folders = folderList();
               // The size is read before the list is handed over, while it is still the one
               // folderList() set.
               panel->setFixedSize(folders->size());
               panel->setDropDownPanel(folders);
               return static_cast<QWidget*>(panel);
           } });

} // namespace
