#pragma once

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>

class RPanel;
class RStackedLayout;

// Typed views of an RPanel's inner layout, taken once and reused until
// invalidated.
class RPanelPrivate
{
public:
    explicit RPanelPrivate(RPanel* owner)
        : q(owner)
    { }

    void clear()
    {
        box = nullptr;
        stacked = nullptr;
        form = nullptr;
        grid = nullptr;
        valid = false;
    }

    QBoxLayout* box = nullptr;
    RStackedLayout* stacked = nullptr;
    QFormLayout* form = nullptr;
    QGridLayout* grid = nullptr;
    bool valid = false;
    RPanel* q;
};
