#pragma once

#include <QWidget>

class RWidget;

// A translucent child over its owner's whole rectangle, raised above the
// owner's other children, that paints the owner's border so it shows above
// them. It ignores the mouse and takes no focus.
class RBorderOverlay : public QWidget
{
public:
    explicit RBorderOverlay(RWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RWidget* m_owner;
};
