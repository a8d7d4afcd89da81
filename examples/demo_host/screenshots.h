#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

class DemoWindow;
class QWidget;

// The headless pictures of the demo. Each picture written is logged as
// "Screenshot: <path> <width>x<height>", which tests/shell/demo-headless
// checks against the file.

// Saves the window as it is to `path`, then every tab in the dark and the
// light theme beside it as <stem>-<tab>-dark.png and -light.png, waiting up
// to 20 s for each tab that says when it is ready. The theme in use is
// restored.
void shootTabs(DemoWindow* window, const QString& path);

// Saves every registered window picture into `folder` as <name>-dark.png and
// <name>-light.png.
void shootWindows(const QString& folder);

// Helpers of the window pictures (shots_*.cpp).

// Lets queued work, layouts and paints run for ms milliseconds.
void settle(int ms = 100);

// The window as it paints itself, cut to its shape, on the theme's window
// colour.
QPixmap windowPicture(QWidget* window);

// The widget the picture machinery shows and saves: the picture, at its size.
QWidget* pictureFrame(const QPixmap& shot);

// Runs the call, which shows a message box (an RMessageBox) and waits for it;
// the box is pictured once it has shown, then closed.
QWidget* messageBoxShot(const std::function<void()>& call);
