#pragma once

#include "time/Lifetime.h"
#include "time/Subscription.h"

#include <QObject>
#include <QPointF>

#include <functional>

class Node;

// Follows one finger from its touch-down to its release: onFrame runs on
// every frame tick in between (when set), onRelease once with the release
// position in screen pixels. Stopping or destroying the follower drops both
// listeners, and neither runs once `context` (the owner's lifetime) is over.
class FingerFollower : public QObject {
    Q_OBJECT
public:
    explicit FingerFollower(Lifetime context, QObject* parent = nullptr);

    std::function<void()> onFrame;
    std::function<void(QPointF)> onRelease;

    // Starting again while following begins a new follow; the old one ends silently.
    void start();
    void stop();
    [[nodiscard]] bool isFollowing() const { return m_release.isActive(); }

    // The finger's travel from one screen point to another in the units of
    // `within`, the node whose children it drags: content moved by it stays
    // under the finger on every screen. Without a node the travel is taken
    // in design units (screen pixels divided by myScale).
    [[nodiscard]] static QPointF travelIn(const Node* within, QPointF fromScreen, QPointF toScreen);

private:
    void released(QPointF stagePos);

    Lifetime m_context;
    Subscription m_frames;
    Subscription m_release;
};
