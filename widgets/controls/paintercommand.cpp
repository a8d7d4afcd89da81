/*
 * Puts a stroke on its overlay and takes it off; QUndoStack::push() already runs the first redo().
 */
#include "widgets/controls/paintercommand.h"

#include "widgets/controls/rpainterwidget.h"

PainterCommand::PainterCommand(RPainterWidget* overlay, PaintPath* stroke, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_overlay(overlay)
    , m_stroke(stroke)
{ }

void PainterCommand::redo()
{
    // m_overlay turns null with the overlay, which takes the stroke along.
    if (m_overlay && m_stroke)
        m_overlay->appendStroke(m_stroke);
}

void PainterCommand::undo()
{
    if (m_overlay && m_stroke)
        m_overlay->removeStroke(m_stroke);
}
