#pragma once

#include "reelkit_export.h"

#include <QProgressBar>

// The kit's progress bar: a QProgressBar that paints itself as a flat rounded
// bar, a light grey track with a green fill and outline and the bar's text
// centred in black. Everything but the look is QProgressBar's.
//
// From its first show the bar carries a fixed sheet (no border, transparent
// background and chunk, centred black text) so an application sheet cannot
// draw a frame or chunk of its own around it. The sheet is set again on a
// resize only when the bar's sheet differs from it: setting an unchanged
// sheet would re-polish the bar on every resize.
class REELKIT_EXPORT RProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit RProgressBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateStyleSheet();

    bool m_shown = false;
};
