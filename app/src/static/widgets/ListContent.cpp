/*
 * Culls a list's children to its mask and builds lazy rows shortly before they show.
 * updateCulling() runs before each frame: it measures the children when the subtree has changed,
 * builds the rows in the visible band, queues buildRowsAhead() for those nearby and then flips the
 * cull flags that differ. The three lists m_extents, m_culled and m_unbuilt run parallel to the
 * children, index for index, so they may be read by index only while isMeasured() holds.
 */
#include "ListContent.h"

#include "LazyRow.h"
#include "display/Accessibility.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "static/GlobalConstant.h"

ListContent::ListContent(double maskHeight, Node* parent)
    : Node(parent), m_background(new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this))
{
    Accessibility::setRole(this, Accessibility::Role::List);
    Accessibility::setRole(m_background, Accessibility::Role::Hidden);
    if (Stage* stage = Stage::instance())
        m_beforeFrame = stage->addBeforeFrameListener(lifetime(), [this] { updateCulling(); });
}

void ListContent::clear()
{
    // Starts at index 1 because child 0 is the touch rectangle made in the constructor.
    removeChildren(1);
}

void ListContent::updateCulling()
{
    if (!mask()) {
        uncullAll();
        buildAllRows();
        return;
    }
    const Extent band = visibleBand();
    // Neither the children nor the band has changed since the last pass, so the flags still hold.
    if (isMeasured() && band == m_culledFor)
        return;
    if (!isMeasured())
        measureChildren();
    m_culledFor = band;
    // What shows is built before the frame is drawn; what comes near, after it.
    buildRowsIn(band);
    // The flag keeps a single queued call waiting, however many frames pass before it runs.
    if (!m_aheadPosted && hasRowsToBuildIn(aheadOf(band))) {
        m_aheadPosted = true;
        QMetaObject::invokeMethod(this, &ListContent::buildRowsAhead, Qt::QueuedConnection);
    }
    for (int i = 0; i < m_extents.size(); ++i) {
        // Touching edges count as outside: for a band from 0 to 800, a row from 800 to 900 is
        // culled and one from 799 to 899 is drawn.
        const bool outside = m_extents[i].bottom <= band.top || m_extents[i].top >= band.bottom;
        if (outside != m_culled[i]) {
            m_culled[i] = outside;
            childAt(i)->setCulled(outside);
        }
    }
}

bool ListContent::isMeasured() const
{
    return m_extents.size() == numChildren() && m_measuredRevision == boundsRevision();
}

void ListContent::measureChildren()
{
    m_extents.clear();
    m_culled.clear();
    m_unbuilt.clear();
    for (Node* child : children()) {
        const QRectF b = child->localBounds();
        // A child at y 100 and scale 2 whose bounds start at -10 and are 50 high spans 80 to 180.
        const double top = child->y() + b.y() * child->scale();
        m_extents.append({top, top + b.height() * child->scale()});
        // Takes over the child's present flag, so updateCulling() touches only children whose
        // state has to change.
        m_culled.append(child->isCulled());
        auto* row = qobject_cast<LazyRow*>(child);
        m_unbuilt.append(row && !row->isBuilt() ? row : nullptr);
    }
    m_measuredRevision = boundsRevision();
}

ListContent::Extent ListContent::aheadOf(const Extent& band)
{
    // A band from 200 to 1000 gives 400 ahead, so rows from -200 to 1400 are built.
    const double ahead = (band.bottom - band.top) * BUILD_AHEAD;
    return {band.top - ahead, band.bottom + ahead};
}

bool ListContent::isToBuildIn(int i, const Extent& band) const
{
    return m_unbuilt[i] && m_extents[i].bottom > band.top && m_extents[i].top < band.bottom;
}

bool ListContent::hasRowsToBuildIn(const Extent& band) const
{
    for (int i = 0; i < m_unbuilt.size(); ++i)
        if (isToBuildIn(i, band))
            return true;
    return false;
}

void ListContent::buildRowsIn(const Extent& band)
{
    bool built = false;
    for (int i = 0; i < m_unbuilt.size(); ++i) {
        if (!isToBuildIn(i, band))
            continue;
        m_unbuilt[i]->ensureBuilt();
        m_unbuilt[i] = nullptr;
        built = true;
    }
    // A row builds inside its given size: the measurements still hold.
    if (built)
        m_measuredRevision = boundsRevision();
}

void ListContent::buildRowsAhead()
{
    // Cleared before the early returns, or no later frame could queue this again.
    m_aheadPosted = false;
    // A turn has passed since the call was queued: the node may have been released or lost its
    // mask, which visibleBand() dereferences.
    if (isReleased() || !mask())
        return;
    if (!isMeasured())
        measureChildren();
    buildRowsIn(aheadOf(visibleBand()));
}

void ListContent::buildAllRows()
{
    if (m_allBuiltRevision == boundsRevision())
        return;
    for (Node* child : children())
        if (auto* row = qobject_cast<LazyRow*>(child))
            row->ensureBuilt();
    // Read after the loop, so that changes made by the building itself don't cause another walk.
    m_allBuiltRevision = boundsRevision();
}

void ListContent::uncullAll()
{
    if (m_extents.isEmpty())
        return;
    for (Node* child : children())
        child->setCulled(false);
    m_extents.clear();
    m_culled.clear();
    m_unbuilt.clear();
}

ListContent::Extent ListContent::visibleBand() const
{
    const Node* m = mask();
    const QRectF b = m->localBounds();
    const double top = m->y() + b.y() * m->scale();
    const double bottom = top + b.height() * m->scale();
    // Undoes this node's own position and scale: a mask from 100 to 900 over content at y -300 and
    // scale 2 gives a band from 200 to 600.
    return {(top - y()) / scale(), (bottom - y()) / scale()};
}
