#include "KeyboardNavigator.h"

#include "Accessibility.h"
#include "Rect.h"
#include "Stage.h"
#include "TouchArea.h"
#include "TouchAreaItem.h"
#include "WheelInput.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

KeyboardNavigator* g_navigator = nullptr;
constexpr double RING_GAP = 3;

bool isTextField(const QQuickItem* item)
{
    return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
           !item->property("readOnly").toBool();
}

TouchArea* areaOf(const QQuickItem* item)
{
    const auto* areaItem = qobject_cast<const TouchAreaItem*>(item);
    return areaItem ? areaItem->area() : nullptr;
}

bool isControl(const QQuickItem* item)
{
    if (isTextField(item))
        return true;
    const TouchArea* area = areaOf(item);
    return area && area->isActive() && Accessibility::roleOf(area) != Accessibility::Role::Hidden;
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool takesPresses(const QQuickItem* item)
{
    return item->acceptedMouseButtons().testFlag(Qt::LeftButton) || item->acceptTouchEvents();
}

// The item a press at `scene` lands on, as Qt Quick delivers it: the topmost
// one that takes presses and contains the point, clipped by its ancestors.
QQuickItem* itemAt(QQuickItem* item, QPointF scene)
{
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    const QPointF local = item->mapFromScene(scene);
    if (item->clip() && !item->contains(local))
        return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem* hit = itemAt(*it, scene))
            return hit;
    return takesPresses(item) && item->contains(local) ? item : nullptr;
}

void collectControls(QQuickItem* item, QList<QQuickItem*>* controls)
{
    if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0)
        return;
    if (isControl(item))
        controls->append(item);
    for (QQuickItem* child : item->childItems())
        collectControls(child, controls);
}

// Lines, then left to right: things centred on one line (a field and the
// button beside it) are a few pixels apart at most.
bool readsBefore(const QQuickItem* a, const QQuickItem* b)
{
    constexpr double LINE = 16;
    const QRectF ra = sceneRect(a);
    const QRectF rb = sceneRect(b);
    const auto key = [](const QRectF& r) { return std::pair(std::floor(r.center().y() / LINE), r.left()); };
    return key(ra) < key(rb);
}

// +1 for Tab, -1 for Shift+Tab (reported as Backtab by most systems), 0 for any other key.
int tabDirection(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    if (key->key() == Qt::Key_Backtab)
        return -1;
    if (key->key() != Qt::Key_Tab)
        return 0;
    return key->modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1;
}

int arrowDirection(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}

bool isActivationKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           key->key() == Qt::Key_Select;
}

// The nearest node from `node` up that scrolls or turns with the wheel.
Node* wheelTaker(Node* node)
{
    while (node && !node->hasWheelHandler())
        node = node->parentNode();
    return node;
}

bool isWithin(const Node* node, const Node* ancestor)
{
    for (; node; node = node->parentNode())
        if (node == ancestor)
            return true;
    return false;
}

bool isInsidePicker(const Node* node)
{
    for (; node; node = node->parentNode())
        if (Accessibility::roleOf(node) == Accessibility::Role::Picker)
            return true;
    return false;
}

// One wheel notch at the node's centre; +1 moves the content down.
bool stepWheel(Node* from, int notches)
{
    WheelInput step;
    step.position = from->mapToScreen(from->localBounds().center());
    step.notches = QPointF(0, notches);
    for (Node* node = wheelTaker(from); node; node = wheelTaker(node->parentNode()))
        if (node->takeWheel(step))
            return true;
    return false;
}

} // namespace

KeyboardNavigator::KeyboardNavigator(Stage* stage, QQuickWindow* window)
    : QObject(stage), m_window(window), m_pointer(window)
{
    g_navigator = this;
    window->installEventFilter(this);
    connect(window, &QQuickWindow::afterAnimating, this, &KeyboardNavigator::updateRing);

    connect(window, &QQuickWindow::activeFocusItemChanged, this, [this] {
        // A field clicked or focused by the app is where Tab goes on from.
        QQuickItem* focus = m_window->activeFocusItem();
        if (focus && isTextField(focus))
            m_current = focus;
        else if (m_current && isTextField(m_current))
            m_current = nullptr;
        updateRing();
    });
}

KeyboardNavigator::~KeyboardNavigator()
{
    if (g_navigator == this)
        g_navigator = nullptr;
}

KeyboardNavigator* KeyboardNavigator::instance()
{
    return g_navigator;
}

Node* KeyboardNavigator::focusedNode() const
{
    return currentArea();
}

TouchArea* KeyboardNavigator::currentArea() const
{
    return m_current ? areaOf(m_current) : nullptr;
}

void KeyboardNavigator::setRingColor(const QColor& color)
{
    m_ringColor = color;
    if (m_ring)
        m_ring->setBorder(std::max(2.0, m_window->width() / 144.0), color);
}

Rect* KeyboardNavigator::ring()
{
    // Made at the first Tab: a window only clicked never builds it.
    if (!m_ring) {
        m_ring = std::make_unique<Rect>(0, 0);
        m_ring->item()->setParentItem(m_window->contentItem());
        m_ring->item()->setZ(1e6);
        m_ring->setRadius(6);
        setRingColor(m_ringColor);
    }
    return m_ring.get();
}

QList<QQuickItem*> KeyboardNavigator::controls() const
{
    QList<QQuickItem*> found;
    collectControls(m_window->contentItem(), &found);
    found.removeIf([this](QQuickItem* item) { return !isReachable(item); });
    std::stable_sort(found.begin(), found.end(), readsBefore);
    return found;
}

bool KeyboardNavigator::isReachable(QQuickItem* item) const
{
    if (!item->window() || !item->isVisible())
        return false;
    // Off the window (a page slid aside) nothing reaches it.
    const QPointF centre = sceneRect(item).center();
    if (!QRectF(QPointF(), m_window->size()).contains(centre))
        return false;
    QQuickItem* hit = itemAt(m_window->contentItem(), centre);
    return hit && (hit == item || item->isAncestorOf(hit));
}

bool KeyboardNavigator::canPress(TouchArea* area) const
{
    return area && area->isActive() && isReachable(area->item());
}

void KeyboardNavigator::activate(TouchArea* area)
{
    if (canPress(area))
        m_pointer.tap(area->item());
}

void KeyboardNavigator::press(TouchArea* area, int key)
{
    if (!canPress(area))
        return;
    if (area->keyUse() == TouchArea::KeyUse::Hold)
        m_pointer.hold(area, key);
    else
        m_pointer.tap(area->item());
}

bool KeyboardNavigator::cancelHold()
{
    return m_pointer.cancel();
}

bool KeyboardNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        // A held key repeats press and release; only its last release ends the hold.
        const auto* key = static_cast<QKeyEvent*>(event);
        return !key->isAutoRepeat() && m_pointer.release(key->key());
    }
    case QEvent::FocusOut:
        // The key's release goes to the window that took the keys: the hold ends
        // here, as a touch the system took away does.
        m_pointer.releaseHold();
        return false;
    default:
        return false;
    }
}

bool KeyboardNavigator::handleKey(QKeyEvent* key)
{
    if (const int direction = tabDirection(key)) {
        moveFocus(direction);
        return true;
    }
    // Other keys go to a focused text field as typed.
    TouchArea* area = currentArea();
    if (!area || (m_window->activeFocusItem() && isTextField(m_window->activeFocusItem())))
        return false;
    if (isActivationKey(key)) {
        if (!key->isAutoRepeat())
            press(area, key->key());
        return true;
    }
    if (const int direction = arrowDirection(key)) {
        if (!turnPicker(direction))
            moveAlong(direction);
        return true;
    }
    return false;
}

void KeyboardNavigator::moveFocus(int direction)
{
    const QList<QQuickItem*> order = controls();
    if (order.isEmpty())
        return;
    const qsizetype at = m_current ? order.indexOf(m_current.data()) : -1;
    const qsizetype count = order.size();
    qsizetype next = direction > 0 ? 0 : count - 1;
    if (at >= 0)
        next = (at + direction + count) % count;
    focusOn(order[next]);
}

void KeyboardNavigator::moveAlong(int direction)
{
    QList<QQuickItem*> order = controls();
    qsizetype at = order.indexOf(m_current.data());
    const qsizetype next = at + direction;
    Node* list = wheelTaker(currentArea());
    const bool nextInList = next >= 0 && next < order.size() && list && isWithin(areaOf(order[next]), list);
    // At a list's last row shown, the list scrolls on by a notch first.
    if (list && !nextInList && stepWheel(currentArea(), -direction)) {
        order = controls();
        at = order.indexOf(m_current.data());
    }
    if (at < 0)
        moveFocus(direction);
    else if (at + direction >= 0 && at + direction < order.size())
        focusOn(order[at + direction]);
}

bool KeyboardNavigator::turnPicker(int direction)
{
    TouchArea* area = currentArea();
    return area && isInsidePicker(area) && stepWheel(area, -direction);
}

void KeyboardNavigator::focusOn(QQuickItem* item)
{
    m_current = item;
    if (isTextField(item))
        item->forceActiveFocus(Qt::TabFocusReason);
    else
        takeKeysFromFields();
    m_current = item;
    updateRing();
    if (TouchArea* area = areaOf(item)) {
        QAccessibleEvent focused(area, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

void KeyboardNavigator::takeKeysFromFields()
{
    // The root is a focus scope: it hands the keys on to the item focused in
    // it, and to that one's focused child, so each gives up its focus in turn.
    QQuickItem* root = m_window->contentItem();
    root->forceActiveFocus(Qt::TabFocusReason);
    for (QQuickItem* focus = m_window->activeFocusItem(); focus && focus != root; focus = m_window->activeFocusItem())
        focus->setFocus(false);
}

void KeyboardNavigator::updateRing()
{
    const bool shown = m_current && m_current->window() == m_window && isReachable(m_current);
    if (!shown) {
        if (m_ring)
            m_ring->setVisible(false);
        return;
    }
    const QRectF around = sceneRect(m_current).adjusted(-RING_GAP, -RING_GAP, RING_GAP, RING_GAP);
    Rect* shownRing = ring();
    shownRing->setVisible(true);
    shownRing->setPos(around.x(), around.y());
    shownRing->setSize(around.width(), around.height());
}
