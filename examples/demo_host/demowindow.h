#pragma once

#include <QWidget>

class QTabWidget;

// The demo's main window: one tab per registered page, in the theme's
// window colours.
class DemoWindow : public QWidget
{
public:
    DemoWindow();

    QTabWidget* tabs() const { return m_tabs; }

private:
    void applyWindowColors();

    QTabWidget* m_tabs = nullptr;
};
