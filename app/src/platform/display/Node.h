#pragma once

#include "time/Lifetime.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class QQuickItem;
struct WheelInput;

// A container in the display tree. Positions are in the parent's coordinates;
// children are drawn in order (last on top). Removing a node from its parent
// releases it: onRemoved() runs (stop timers and players), then its children
// are removed in turn, and the node is deleted once control returns to the
// event loop. A node owns its children (as their QObject parent and in the
// tree); its lifetime() ends at its release.
class Node : public QObject {
    Q_OBJECT
public:
    // A non-null `parent` takes ownership of the new node.
    explicit Node(Node* parent = nullptr);
    ~Node() override;

    [[nodiscard]] double x() const { return m_x; }
    [[nodiscard]] double y() const { return m_y; }
    void setX(double x);
    void setY(double y);
    void setPos(double x, double y);
    [[nodiscard]] double scale() const { return m_scale; }
    void setScale(double s);
    [[nodiscard]] double alpha() const { return m_alpha; }
    void setAlpha(double a);
    [[nodiscard]] bool isVisible() const { return m_visible; }
    void setVisible(bool v);
    // Leaves the node undrawn while it still reads as visible and counts in
    // its parent's bounds: lists cull rows that lie outside their mask.
    void setCulled(bool culled);
    [[nodiscard]] bool isCulled() const { return m_culled; }
    [[nodiscard]] double rotation() const { return m_rotation; }
    void setRotation(double degrees);

    // Extent of the node's content in its own coordinates. The union of the
    // children is cached until a descendant moves, resizes, hides or leaves.
    [[nodiscard]] virtual QRectF localBounds() const;
    // Extent in the parent's coordinates (scale applied), like a width/height
    // read from the outside.
    [[nodiscard]] double width() const { return localBounds().width() * m_scale; }
    [[nodiscard]] double height() const { return localBounds().height() * m_scale; }

    [[nodiscard]] Node* parentNode() const { return m_parent; }
    [[nodiscard]] const QList<Node*>& children() const { return m_children; }
    [[nodiscard]] int numChildren() const { return int(m_children.size()); }
    [[nodiscard]] Node* childAt(int i) const { return m_children.value(i); }

    // Takes ownership of `child` and puts it on top. Adding a node that
    // already has a parent moves it (and its ownership) without releasing it.
    void addChild(Node* child);
    // Takes ownership of `child` and puts it at `index` (clamped) in the drawing order.
    void addChildAt(Node* child, int index);
    // Releases `child` (see above); the child deletes itself. Does nothing for a node that is not a child.
    void removeChild(Node* child);
    // Releases every child from `keepFirst` on, the last first.
    void removeChildren(int keepFirst = 0);
    void removeFromParent();
    [[nodiscard]] bool isReleased() const { return m_released; }
    // The context for the callbacks this node asks for (timers, frame
    // listeners, tweens, replies, signals): it ends the moment the node is
    // released, and every callback tied to it falls quiet.
    [[nodiscard]] Lifetime lifetime() const;
    // Closes the node the way its window closes; windows with a closing
    // animation of their own override it. The back key calls it.
    virtual void Dispose() { removeFromParent(); }

    // Clips this node to the rectangle of `mask`, a sibling node in the same
    // parent; the mask itself is not drawn. nullptr removes the clip.
    void setMask(Node* mask);
    [[nodiscard]] Node* mask() const { return m_mask; }

    // Converts between this node's coordinates and screen pixels.
    [[nodiscard]] QPointF mapToScreen(const QPointF& local) const;
    [[nodiscard]] QPointF mapFromScreen(const QPointF& screen) const;

    // Called with the stage position for every press inside this node's
    // subtree, before the pressed child handles it (children still get it).
    void setPressHandler(std::function<void(QPointF)> handler);
    [[nodiscard]] bool hasPressHandler() const { return bool(m_pressHandler); }
    // Called with the wheel and touchpad steps that land on this node's subtree
    // and that no node inside it took (WheelRouter); returns whether it took the
    // step (it scrolls that way), else the step goes on to the parent.
    void setWheelHandler(std::function<bool(const WheelInput&)> handler);
    [[nodiscard]] bool hasWheelHandler() const { return bool(m_wheelHandler); }
    bool takeWheel(const WheelInput& step);

    [[nodiscard]] QQuickItem* item() const { return m_item; }

signals:
    void removed();
    void geometryChanged();

protected:
    // For subclasses that are drawn by a Qt Quick item of their own.
    Node(QQuickItem* item, Node* parent);
    virtual void onRemoved() {}
    // Subclasses call it when their own extent changes.
    void notifyBoundsChanged();
    // Changes whenever this node's extent or a descendant's position, size,
    // visibility or presence changes; lets subclasses keep figures derived from it.
    [[nodiscard]] quint64 boundsRevision() const { return m_boundsRevision; }

    // The stage borrows the window's root item.
    void borrowItem() { m_ownsItem = false; }

private:
    void init(Node* parent);
    void release();
    void attachItem(int index);
    void applyPosition();
    void scaleAndTurnAboutTopLeft();
    QRectF childBounds() const;
    void invalidateBounds();
    void updateClip();
    QQuickItem* outerItem() const;

    QQuickItem* m_item = nullptr;
    QQuickItem* m_clipper = nullptr;
    Node* m_parent = nullptr;
    QList<Node*> m_children;
    QPointer<Node> m_mask;
    QList<QPointer<Node>> m_maskedBy;
    double m_x = 0, m_y = 0, m_scale = 1, m_alpha = 1, m_rotation = 0;
    bool m_visible = true;
    bool m_culled = false;
    mutable bool m_childBoundsValid = false;
    mutable QRectF m_childBounds;
    quint64 m_boundsRevision = 0;
    bool m_released = false;
    // Made when first asked for (most nodes never are), deleted at release;
    // what lifetime() hands out watches it.
    mutable std::unique_ptr<QObject> m_lifetime;
    bool m_ownsItem = true;
    std::function<void(QPointF)> m_pressHandler;
    std::function<bool(const WheelInput&)> m_wheelHandler;
    friend class NodeItem;
};
