#pragma once

#include "reelkit_export.h"

#include <QObject>

class RScreenColorPicker;

// The event filter an RScreenColorPicker puts on itself while it picks: a
// mouse move or a button release goes to the picker's picking handlers and
// goes no further; every other event passes. It belongs to its picker (its
// Qt parent) and goes with it.
class REELKIT_EXPORT RColorPickingEventFilter : public QObject
{
    Q_OBJECT

public:
    explicit RColorPickingEventFilter(RScreenColorPicker* picker, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RScreenColorPicker* m_picker;
};
