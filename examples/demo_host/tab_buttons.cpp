// The "Buttons & edits" tab: image buttons that report their clicks, an
// on/off switch, a folder picker that remembers the last folder and a
// hot-key editor that records one key combination.

#include "demoregistry.h"

#include "foundation/folders.h"
#include "widgets/controls/rfoldertextedit.h"
#include "widgets/controls/rhotkeyeditor.h"
#include "widgets/controls/rimagebutton.h"
#include "widgets/controls/rswitcherbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Builds one form page of controls, in which the image buttons, the switch and the folder picker
// each write what happened into a plain label. imageButton() gives the three picture buttons their
// common look, and makeButtonsTab() assembles the rows and is handed to the tab registration at
// the end. Nothing is kept outside the page: the signal handlers capture label pointers by value
// and use the label they write to as context, so each connection ends with its label.
RImageButton* imageButton(RImageButton::ImageButtonType type, const QString& normal,
    const QString& hover, const QString& title, QSize size)
{
    auto* button = new RImageButton(type, 6);
    button->set_images(normal, hover, QSize(DPIScaled(18), DPIScaled(18)));
    // The picture-only button passes an empty QString, so set_title() is skipped for it.
    if (!title.isEmpty())
        button->set_title(title);
    button->setBackgroundColor(
        QColor(0x3A, 0x3D, 0x4A), QColor(0x4A, 0x4E, 0x5E), QColor(0x25, 0x4E, 0x70), false);
    button->setFixedSize(size);
    return button;
}

QWidget* makeButtonsTab()
{
    auto* page = new QWidget;
    // Installing the layout on page is what gives the parentless widgets below an owner: as their
    // layouts are joined to this one, they become children of page and are deleted with it.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(DPIScaled(20), DPIScaled(20), DPIScaled(20), DPIScaled(20));
    auto* form = new QFormLayout;
    column->addLayout(form);
    // The stretch after the form takes the spare height, so the rows stay at the top of a tall
    // page.
    column->addStretch();
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(DPIScaled(20));
    form->setVerticalSpacing(DPIScaled(14));

    auto* clicks = new QLabel(QStringLiteral("Click a button"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(DPIScaled(10));
    const QList<RImageButton*> row {
        imageButton(RImageButton::ImageButtonType::ImageLeft,
            QStringLiteral(":/Skin/Control/listview_add.svg"),
            QStringLiteral(":/Skin/Control/listview_add_1.svg"), QStringLiteral("Add"),
            QSize(DPIScaled(110), DPIScaled(32))),
        imageButton(RImageButton::ImageButtonType::ImageRight,
            QStringLiteral(":/Skin/Control/download_0.svg"),
            QStringLiteral(":/Skin/Control/download_1.svg"), QStringLiteral("Download"),
            QSize(DPIScaled(130), DPIScaled(32))),
        imageButton(RImageButton::ImageButtonType::ImageOnly,
            QStringLiteral(":/Skin/Control/folder_0.svg"),
            QStringLiteral(":/Skin/Control/folder_1.svg"), QString(),
            QSize(DPIScaled(32), DPIScaled(32))),
    };
    // Runs parallel to row, entry for entry, so a button added or moved there needs the same
    // change here; with fewer names than buttons, names.at(i) would be out of range. The third
    // button has no title, so its reported name comes only from this list.
    const QStringList names { QStringLiteral("Add"), QStringLiteral("Download"),
        QStringLiteral("Folder") };
    for (int i = 0; i < row.size(); ++i) {
        buttons->addWidget(row.at(i));
        // A copy for each pass, captured by value, since the handler runs long after the loop: the
        // button at index 1 reports "Clicked: Download".
        const QString name = names.at(i);
        QObject::connect(row.at(i), &RWidget::clicked, clicks,
            [clicks, name] { clicks->setText(QStringLiteral("Clicked: %1").arg(name)); });
    }
    buttons->addWidget(clicks);
    buttons->addStretch();
    form->addRow(QStringLiteral("Image buttons"), buttons);

    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(DPIScaled(10));
    auto* switcher = new RSwitcherButton;
    switcher->setFixedSize(DPIScaled(40), DPIScaled(20));
    // toggled is emitted only on a change, so the starting text has to be set by hand.
    auto* switchState = new QLabel(QStringLiteral("Off"));
    QObject::connect(switcher, &QAbstractButton::toggled, switchState, [switchState](bool on) {
        switchState->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    });
    switchRow->addWidget(switcher);
    switchRow->addWidget(switchState);
    switchRow->addStretch();
    form->addRow(QStringLiteral("Switch"), switchRow);

    auto* folderColumn = new QVBoxLayout;
    auto* folder = new RFolderTextEdit(nullptr, EditType::Folder);
    folder->setInitFolder(getDocFolder());
    folder->setPlaceholderText(QStringLiteral("Choose a folder"));
    folder->setFixedSize(DPIScaled(320), DPIScaled(27));
    // Holds a hint at first; the first folderSelected replaces it with the path.
    auto* chosen = new QLabel(QStringLiteral("The chooser starts in the last folder chosen"));
    QObject::connect(folder, &RFolderTextEdit::folderSelected, chosen,
        [chosen](const QString& path) { chosen->setText(QStringLiteral("Chosen: %1").arg(path)); });
    folderColumn->addWidget(folder);
    folderColumn->addWidget(chosen);
    form->addRow(QStringLiteral("Folder"), folderColumn);

    auto* hotKeyColumn = new QVBoxLayout;
    auto* hotKey = new RHotKeyEditor;
    hotKey->set_hot_key(QStringLiteral("Ctrl+Shift+F"));
    hotKey->setFixedSize(DPIScaled(200), DPIScaled(28));
    hotKeyColumn->addWidget(hotKey);
    hotKeyColumn->addWidget(new QLabel(QStringLiteral("Click it and press a combination")));
    form->addRow(QStringLiteral("Hot key"), hotKeyColumn);

    return page;
}

// "&&" shows as one "&" in the tab (a single one would mark a mnemonic).
DEMO_TAB({ 20, QStringLiteral("Buttons && edits"), QStringLiteral("buttons"), makeButtonsTab, {} });

} // namespace
