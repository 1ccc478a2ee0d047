/*
 * Shows one child at a time.
 */
#include "Frames.h"

Frames::Frames(Node* parent) : Node(parent) {}

void Frames::addFrame(Node* look)
{
    addChild(look);
    m_frames.append(look);
    if (m_current == 0)
        m_current = 1;
    // The first frame added becomes current; later ones start hidden until gotoFrame() picks them.
    look->setVisible(m_frames.size() == m_current);
}

void Frames::gotoFrame(int frame)
{
    if (frame < 1 || frame > totalFrames())
        return;
    m_current = frame;
    for (int i = 0; i < totalFrames(); ++i)
        m_frames[i]->setVisible(i + 1 == frame);
}
