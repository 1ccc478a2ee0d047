/*
 * Keeps a tree of nodes and a matching tree of Qt Quick items in step. Moves go through
 * applyPosition, which places the clip and the item, places the nodes this one masks again, and
 * marks the ancestors' bounds stale; localBounds recomputes them when next asked. Removal first
 * unlinks a node from both trees, then releases it, which ends its callbacks, releases its
 * children and leaves deletion to the event loop.
 */
#include "Node.h"

#include "NodeItem.h"

#include <QCoreApplication>
#include <QQuickItem>

Node::Node(Node* parent)
{
    m_item = new NodeItem(this);
    init(parent);
}

Node::Node(QQuickItem* item, Node* parent) : m_item(item)
{
    init(parent);
}

void Node::init(Node* parent)
{
    // Text and pictures size themselves; their extent is part of every ancestor's cached bounds.
    if (!qobject_cast<NodeItem*>(m_item)) {
        connect(m_item, &QQuickItem::widthChanged, this, &Node::invalidateBounds);
        connect(m_item, &QQuickItem::heightChanged, this, &Node::invalidateBounds);
    }
    if (parent)
        parent->addChild(this);
}

Node::~Node()
{
    // QObject's destructor deletes the remaining children after this one has finished. Clearing
    // their parent pointer keeps their destructors from reaching into a list that is already gone.
    for (Node* child : std::as_const(m_children))
        child->m_parent = nullptr;
    if (m_parent) {
        m_parent->m_children.removeOne(this);
        m_parent->invalidateBounds();
    }
    // A parent item in Qt Quick does not own its visual children, so this leaves m_item alive to
    // be deleted on its own, unless it is borrowed.
    delete m_clipper;
    if (m_ownsItem)
        delete m_item;
}

void Node::setX(double x)
{
    if (m_x == x)
        return;
    m_x = x;
    applyPosition();
}

void Node::setY(double y)
{
    if (m_y == y)
        return;
    m_y = y;
    applyPosition();
}

void Node::setPos(double x, double y)
{
    m_x = x;
    m_y = y;
    applyPosition();
}

void Node::setScale(double s)
{
    m_scale = s;
    scaleAndTurnAboutTopLeft();
    m_item->setScale(s);
    notifyBoundsChanged();
}

void Node::setAlpha(double a)
{
    m_alpha = std::clamp(a, 0.0, 1.0);
    m_item->setOpacity(m_alpha);
}

void Node::setVisible(bool v)
{
    m_visible = v;
    // The item shows only when the node is both visible and not culled, so neither setter undoes
    // the other.
    m_item->setVisible(v && !m_culled);
    notifyBoundsChanged();
}

void Node::setCulled(bool culled)
{
    if (m_culled == culled)
        return;
    m_culled = culled;
    // No bounds notice here: a culled node still counts in its parent's bounds.
    m_item->setVisible(m_visible && !culled);
}

// Bounds are worked out without the rotation, so turning a node leaves them as they were.
void Node::setRotation(double degrees)
{
    m_rotation = degrees;
    scaleAndTurnAboutTopLeft();
    m_item->setRotation(degrees);
}

void Node::scaleAndTurnAboutTopLeft()
{
    // Set only once needed: the item keeps a non-default origin in extra data of its own, a
    // cost every unscaled, unturned node (most of them) would pay for nothing.
    if (m_item->transformOrigin() != QQuickItem::TopLeft)
        m_item->setTransformOrigin(QQuickItem::TopLeft);
}

QRectF Node::localBounds() const
{
    if (!m_childBoundsValid) {
        m_childBounds = childBounds();
        m_childBoundsValid = true;
    }
    return m_childBounds;
}

// Joins the children's extents in this node's coordinates. Hidden and empty children are skipped,
// so an empty one placed far away does not stretch the result. A child at x 10 with scale 2 and
// local bounds from x 5, 20 wide, covers x 20 to 60.
QRectF Node::childBounds() const
{
    QRectF bounds;
    for (const Node* child : m_children) {
        if (!child->m_visible)
            continue;
        const QRectF b = child->localBounds();
        if (b.isNull())
            continue;
        const QRectF placed(child->m_x + b.x() * child->m_scale, child->m_y + b.y() * child->m_scale,
                            b.width() * child->m_scale, b.height() * child->m_scale);
        bounds = bounds.isNull() ? placed : bounds.united(placed);
    }
    return bounds;
}

void Node::addChild(Node* child)
{
    addChildAt(child, numChildren());
}

// Within the same parent the index counts after the child has been taken out: moving A to index 2
// in A, B, C gives B, C, A. The list and parent pointer are updated before attachItem, which reads
// both.
void Node::addChildAt(Node* child, int index)
{
    Q_ASSERT(child && child != this && !child->m_released);
    if (child->m_parent) {
        Node* old = child->m_parent;
        old->m_children.removeOne(child);
        old->notifyBoundsChanged();
        if (old == this)
            index = std::min(index, numChildren());
        // Culling belongs to the list a node leaves; elsewhere it would just be missing.
        else if (child->m_culled)
            child->setCulled(false);
    }
    index = std::clamp(index, 0, numChildren());
    child->m_parent = this;
    child->setParent(this);
    m_children.insert(index, child);
    child->attachItem(index);
    notifyBoundsChanged();
}

void Node::attachItem(int index)
{
    QQuickItem* outer = outerItem();
    // Stacking works only between items with the same parent item, so this comes first. One
    // neighbour is enough to fix the place; an only child needs none.
    outer->setParentItem(m_parent->m_item);
    // Qt Quick stacks siblings in the order of childItems(); keep it equal to ours.
    const QList<Node*>& siblings = m_parent->m_children;
    if (index + 1 < siblings.size())
        outer->stackBefore(siblings[index + 1]->outerItem());
    else if (index > 0)
        outer->stackAfter(siblings[index - 1]->outerItem());
    applyPosition();
}

QQuickItem* Node::outerItem() const
{
    // With a mask set, the clip item wraps m_item and takes its place among the siblings, so
    // stacking, moving and removing must act on it.
    return m_clipper ? m_clipper : m_item;
}

// Unlinks the child before releasing it, so its removal handlers run when it is already out of the
// tree and a repeated removal does nothing. The child stays a QObject child until its deferred
// deletion, so it is still deleted if this node goes first.
void Node::removeChild(Node* child)
{
    if (!child || child->m_parent != this)
        return;
    m_children.removeOne(child);
    child->m_parent = nullptr;
    child->outerItem()->setParentItem(nullptr);
    child->outerItem()->setVisible(false);
    notifyBoundsChanged();
    child->release();
}

void Node::removeChildren(int keepFirst)
{
    // The count is read afresh each round, since handlers run by a removal may change the list.
    while (numChildren() > keepFirst)
        removeChild(m_children.last());
    // An emptied node (a sleeping row) keeps no room for children it no longer has.
    if (m_children.isEmpty())
        m_children = {};
}

void Node::removeFromParent()
{
    if (m_parent)
        m_parent->removeChild(this);
}

Lifetime Node::lifetime() const
{
    if (m_released)
        return Lifetime::ended();
    if (!m_lifetime)
        m_lifetime = std::make_unique<QObject>();
    return Lifetime(m_lifetime.get());
}

void Node::release()
{
    if (m_released)
        return;
    // Set before any handler runs: a nested call returns at once, and lifetime() asked for in
    // onRemoved() is already ended. The lifetime goes next, so callbacks tied to it are quiet by
    // then. The children are released last, while onRemoved() can still reach them.
    m_released = true;
    m_lifetime.reset();
    onRemoved();
    emit removed();
    removeChildren();
    // Deferred because the release may have been started by one of this node's own handlers, still
    // on the call stack.
    deleteLater();
}

void Node::setMask(Node* mask)
{
    // The clip is placed in the parent's coordinates from the mask's position there.
    Q_ASSERT_X(!mask || (mask != this && mask->m_parent == m_parent), "Node::setMask", "the mask is not a sibling");
    if (m_mask)
        m_mask->m_maskedBy.removeAll(this);
    m_mask = mask;
    if (mask) {
        mask->m_maskedBy.append(this);
        // Hides only the item; m_visible stays as it was, so the mask still counts in the parent's
        // bounds.
        mask->m_item->setVisible(false);
        if (!m_clipper) {
            m_clipper = new QQuickItem();
            m_clipper->setClip(true);
            QQuickItem* parentItem = m_item->parentItem();
            // The clip item takes m_item's slot in the stacking order before m_item moves inside
            // it. A node without a parent item gets its slot later, in attachItem.
            if (parentItem) {
                m_clipper->setParentItem(parentItem);
                m_clipper->stackBefore(m_item);
            }
            m_item->setParentItem(m_clipper);
        }
    } else if (m_clipper) {
        // The reverse swap: m_item returns to the clip item's slot before that is deleted.
        QQuickItem* parentItem = m_clipper->parentItem();
        m_item->setParentItem(parentItem);
        if (parentItem)
            m_item->stackBefore(m_clipper);
        delete m_clipper;
        m_clipper = nullptr;
    }
    // Needed both ways, as m_item's position is relative to the clip item while there is one.
    applyPosition();
}

void Node::updateClip()
{
    // Once the mask is deleted its pointer reads null and the clip keeps its last rectangle.
    if (!m_clipper || !m_mask)
        return;
    const QRectF b = m_mask->localBounds();
    m_clipper->setPosition(QPointF(m_mask->m_x + b.x() * m_mask->m_scale, m_mask->m_y + b.y() * m_mask->m_scale));
    m_clipper->setSize(QSizeF(b.width() * m_mask->m_scale, b.height() * m_mask->m_scale));
}

void Node::applyPosition()
{
    updateClip();
    // Subtracting the clip's origin keeps the node where its parent expects it: at (30, 40) under
    // a clip at (20, 10), the item sits at (10, 30). Moving the node thus slides it beneath a
    // still clip.
    const QPointF origin = m_clipper ? m_clipper->position() : QPointF();
    m_item->setPosition(QPointF(m_x, m_y) - origin);
    for (const QPointer<Node>& masked : std::as_const(m_maskedBy))
        if (masked)
            masked->applyPosition();
    if (m_parent)
        m_parent->notifyBoundsChanged();
    emit geometryChanged();
}

void Node::invalidateBounds()
{
    // Goes up to the root even past bounds already stale, because each ancestor's revision has to
    // change every time for figures derived from it.
    for (Node* n = this; n; n = n->m_parent) {
        n->m_childBoundsValid = false;
        ++n->m_boundsRevision;
    }
}

void Node::notifyBoundsChanged()
{
    invalidateBounds();
    // A mask's new extent changes the clip of the nodes it masks, so they are placed again.
    for (const QPointer<Node>& masked : std::as_const(m_maskedBy))
        if (masked)
            masked->applyPosition();
}

QPointF Node::mapToScreen(const QPointF& local) const
{
    return m_item->mapToScene(local);
}

QPointF Node::mapFromScreen(const QPointF& screen) const
{
    return m_item->mapFromScene(screen);
}

void Node::setPressHandler(std::function<void(QPointF)> handler)
{
    m_pressHandler = std::move(handler);
    if (auto* item = qobject_cast<NodeItem*>(m_item))
        item->setPressable(bool(m_pressHandler));
}

void Node::setWheelHandler(std::function<bool(const WheelInput&)> handler)
{
    m_wheelHandler = std::move(handler);
}

bool Node::takeWheel(const WheelInput& step)
{
    // Without a handler the step counts as not taken.
    return m_wheelHandler && m_wheelHandler(step);
}
