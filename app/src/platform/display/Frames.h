#pragma once

#include "Node.h"

// A node whose look has numbered frames (1-based): each frame is a child node
// and only the current one is visible.
class Frames : public Node {
    Q_OBJECT
public:
    explicit Frames(Node* parent = nullptr);

    // Adds the look shown for the next frame number.
    void addFrame(Node* look);
    void gotoFrame(int frame);
    int currentFrame() const { return m_current; }
    int totalFrames() const { return int(m_frames.size()); }

private:
    QList<Node*> m_frames;
    int m_current = 0;
};
