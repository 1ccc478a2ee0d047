#pragma once

#include "display/Node.h"
#include "time/Subscription.h"

class TouchArea;

// The loading overlay: a spinning busy icon centred on the screen over a
// transparent layer that swallows touches, so nothing is tapped twice while a
// request is under way. It puts itself on top of the stage; removing it from
// the tree disposes it.
class LoadingInfoMC : public Node {
    Q_OBJECT
public:
    static constexpr double ICON_SIZE = 120;
    // One turn of the spinner.
    static constexpr qint64 TURN_MS = 1000;

    LoadingInfoMC();

    Node* mIcon = nullptr;

protected:
    void onRemoved() override;

private:
    void buildIcon();
    void spin();

    TouchArea* m_blocker = nullptr;
    Node* m_spinner = nullptr;
    qint64 m_startedAt = 0;
    Subscription m_spinning;
};
