#pragma once

#include <QString>

namespace reelkit::platform {

// What showing a path in the file manager comes to.
struct ShowRequest
{
    enum Action
    {
        Nothing, // no usable path
        SelectItem, // open the file's folder with the file selected
        OpenFolder // open the folder itself
    };
    Action action = Nothing;
    QString target; // canonical path of the file or folder
};

// An existing file is selected, an existing folder opened; a missing path
// opens its parent folder when that exists; otherwise (or for "") nothing.
ShowRequest showRequestFor(const QString& path);

// Hands the request to the desktop: the session's file manager service
// (org.freedesktop.FileManager1 ShowItems / ShowFolders) when that name has
// an owner, else "xdg-open" on the folder. Nothing when neither is there.
void showInFileManager(const ShowRequest& request);

// Starts "xdg-open" detached with the one argument; false when it cannot be
// started. The argument never goes through a shell.
bool openWithDesktop(const QString& urlOrPath);

} // namespace reelkit::platform
