#pragma once

#include "reelkit_export.h"
#include "widgets/controls/riconeditor.h"

#include <QColor>
#include <QMetaType>

// What an RFolderTextEdit chooses: a folder, or (any other value) a file.
enum class EditType : int
{
    Folder = 0,
    File = 1,
};
Q_DECLARE_METATYPE(EditType)

// An icon editor that picks a folder or a file with the library's dialogs
// (which remember the last folder: "LastSaveFolder" for folders,
// "LastSelectDir" for files) and shows the chosen path elided in the middle
// to the width the field has for text. The full path is kept with native
// separators.
//
// setText and getText hide RIconEditor's non-virtual functions: through an
// RIconEditor pointer, setText shows the text unelided without storing it
// and getText gives the text shown (the elided one).
class REELKIT_EXPORT RFolderTextEdit : public RIconEditor
{
    Q_OBJECT

public:
    // The integer is not used.
    explicit RFolderTextEdit(
        QWidget* parent = nullptr, EditType type = EditType::Folder, int unused = 0);

    void setText(const QString& path);
    // The full path with native separators.
    QString getText() const;
    void setFileFilter(const QString& filter);
    // Where the chooser starts while no path is set.
    void setInitFolder(const QString& folder);
    // Stored, and the field's look applied again (the look itself does not
    // use the colour).
    void setThemeColor(const QColor& color);

signals:
    void folderSelected(QString folder);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void choose();
    void applyUnifiedLook(bool focusVariant);
    void fixButtonWidth();
    int textWidth() const;

    EditType m_type = EditType::Folder;
    QString m_filter;
    QString m_path;
    QString m_initFolder;
    QColor m_themeColor { 0, 122, 204 };
};
