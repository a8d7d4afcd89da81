#pragma once

#include <QString>

class DemoWindow;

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
