#pragma once

#include "shell/rbasemainwnd.h"

class QTabWidget;

// The demo's main window: the library's frameless main window, resized and
// moved by its frame, with one tab per registered page in the theme's window
// colours, a status bar, and a "Program" menu on its title bar that runs a
// sub-program, sends the logs and crashes the program on purpose.
class DemoWindow : public RBaseMainWnd
{
public:
    DemoWindow();

    QTabWidget* tabs() const { return m_tabs; }

private:
    void applyWindowColors();
    void buildProgramMenu();
    void runSubProgram();
    void crash();

    QTabWidget* m_tabs = nullptr;
};
