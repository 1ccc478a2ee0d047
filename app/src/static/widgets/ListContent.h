#pragma once

#include "display/Node.h"
#include "time/Subscription.h"

class LazyRow;
class Rect;

// The content node of a scrolled list. Its first child is a transparent
// rectangle MAIN_WIDTH wide and as high as the mask: the whole visible area
// takes touches and the content is never shorter than its mask. Rows are
// added after it; clear() removes every row and keeps the rectangle.
//
// Under a mask, children that lie wholly outside it are culled: left undrawn,
// still counted in the bounds. Before each frame is drawn the culling is
// brought up to date if the content moved or anything in it changed, so a
// long list draws only what shows. Rows that are LazyRows are built when they
// first come into the mask, before that frame is drawn, or when they come
// within BUILD_AHEAD mask heights of it, in the event-loop turn after the
// frame (the idle time between frames); all of them when there is no mask.
// So a long list also makes only what is about to show.
class ListContent : public Node {
    Q_OBJECT
public:
    static constexpr double BUILD_AHEAD = 0.5;

    explicit ListContent(double maskHeight, Node* parent = nullptr);

    Rect* touchBackground() const { return m_background; }
    void clear();

    void updateCulling();

private:
    struct Extent {
        double top;
        double bottom;
        bool operator==(const Extent&) const = default;
    };
    // The children's vertical extents, measured again only after the subtree changed.
    bool isMeasured() const;
    void measureChildren();
    // The band a little beyond the mask whose rows are built ahead.
    static Extent aheadOf(const Extent& band);
    bool isToBuildIn(int i, const Extent& band) const;
    bool hasRowsToBuildIn(const Extent& band) const;
    void buildRowsIn(const Extent& band);
    void buildRowsAhead();
    void buildAllRows();
    // Without a mask everything is drawn; the measurements are dropped.
    void uncullAll();
    // The mask's vertical extent in this node's coordinates.
    Extent visibleBand() const;

    Rect* m_background;
    QList<Extent> m_extents;
    QList<bool> m_culled;
    QList<LazyRow*> m_unbuilt; // per child: a row still to build, else nullptr
    quint64 m_measuredRevision = 0;
    quint64 m_allBuiltRevision = 0;
    bool m_aheadPosted = false;
    Subscription m_beforeFrame;
    Extent m_culledFor{0, 0};
};
