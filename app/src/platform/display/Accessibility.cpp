/*
 * Keeps what is set for nodes in a side table keyed by node pointer, and works out from it, or
 * else from the node's C++ kind, the role, name and checked state a node has. The setters write
 * through traitsOf; roleOf, nameOf and isCheckable look the node up with findTraits first.
 * describedChildren and describedParent turn the node tree into the one a screen reader walks,
 * leaving out nodes whose role is Hidden. The factory that wraps nodes and windows in their
 * interfaces is handed to Qt at start.
 */
#include "Accessibility.h"

#include "AccessibleNode.h"
#include "AccessibleStageWindow.h"
#include "Label.h"
#include "Stage.h"
#include "TextEntry.h"
#include "TouchArea.h"

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// What was set for one node. Auto and empty functions mean "not set"; readers test a function
// before the call, since calling an empty std::function throws.
struct Traits {
    Accessibility::Role role = Accessibility::Role::Auto;
    std::function<QString()> name;
    std::function<bool()> checked;
};

// Built at first use, so it does not depend on the order in which statics are initialised. It has
// no lock: use it from one thread.
QHash<const Node*, Traits>& traitsTable()
{
    static QHash<const Node*, Traits> table;
    return table;
}

// Makes the entry when there is none. The cleanup is connected with the first entry only, and
// without it a new node at the same address would inherit the old one's traits. The reference
// holds until the table next changes.
Traits& traitsOf(Node* node)
{
    auto& table = traitsTable();
    if (!table.contains(node))
        QObject::connect(node, &QObject::destroyed, [node] { traitsTable().remove(node); });
    return table[node];
}

// Unlike traitsOf, adds nothing for an unknown node: a query leaves the table as it was.
const Traits* findTraits(const Node* node)
{
    const auto& table = traitsTable();
    const auto it = table.constFind(node);
    return it == table.cend() ? nullptr : &*it;
}

// Qt asks again for each class up the object's chain until it gets an interface. A touch area gets
// nullptr for its own class name, then an AccessibleNode at "Node".
QAccessibleInterface* interfaceFactory(const QString& className, QObject* object)
{
    // The class names come most derived first: every node reaches "Node".
    if (className == QLatin1String("Node"))
        return new AccessibleNode(static_cast<Node*>(object));
    if (className == QLatin1String("QQuickWindow"))
        return new AccessibleStageWindow(static_cast<QQuickWindow*>(object));
    return nullptr;
}

QRectF screenRect(const Node* node)
{
    const QRectF local = node->localBounds();
    return QRectF(node->mapToScreen(local.topLeft()), node->mapToScreen(local.bottomRight())).normalized();
}

// Lines, then left to right: things centred on one line (a field and the
// button beside it) are a few pixels apart at most.
bool readsBefore(const Node* a, const Node* b)
{
    constexpr double LINE = 16;
    const auto key = [](const QRectF& r) { return std::pair(std::floor(r.center().y() / LINE), r.left()); };
    return key(screenRect(a)) < key(screenRect(b));
}

void collectLabels(const Node* node, const Node* skip, QList<const Label*>* labels)
{
    for (const Node* child : node->children()) {
        // A child that is not shown takes its whole subtree with it.
        if (child == skip || !Accessibility::isShown(child))
            continue;
        if (const auto* label = qobject_cast<const Label*>(child); label && !label->text().isEmpty())
            labels->append(label);
        collectLabels(child, skip, labels);
    }
}

QString joined(QList<const Label*> labels)
{
    std::stable_sort(labels.begin(), labels.end(), readsBefore);
    QStringList texts;
    // simplified() turns line breaks and runs of blanks into single spaces, so a wrapped label
    // reads as one phrase.
    for (const Label* label : labels)
        texts.append(label->text().simplified());
    return texts.join(QLatin1Char(' '));
}

} // namespace

QString Accessibility::captionOf(const Node* area)
{
    QList<const Label*> labels;
    collectLabels(area, nullptr, &labels);
    if (labels.isEmpty() && area->parentNode()) {
        const QRectF covered = screenRect(area);
        collectLabels(area->parentNode(), area, &labels);
        // The centre decides: a label that sticks out a little still counts, while one of the next
        // row, centred below the area, drops out.
        labels.removeIf([&covered](const Label* label) { return !covered.contains(screenRect(label).center()); });
    }
    return joined(labels);
}

void Accessibility::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {
// Before any window exists, so none is cached with Qt Quick's own interface.
void installAtStart()
{
    Accessibility::install();
}
// Runs while the program's statics are initialised, so no start-up code has to call install.
Q_CONSTRUCTOR_FUNCTION(installAtStart)
} // namespace

void Accessibility::setRole(Node* node, Role role)
{
    traitsOf(node).role = role;
}

// An empty text still counts as a name: nameOf then returns it and does not fall back on a caption
// or placeholder.
void Accessibility::setName(Node* node, const QString& name)
{
    traitsOf(node).name = [name] { return name; };
}

// The function is kept as long as the node lives, so what it captures must live as long or be
// guarded, as in setNameFrom. An empty function brings the default name back.
void Accessibility::setName(Node* node, std::function<QString()> name)
{
    traitsOf(node).name = std::move(name);
}

void Accessibility::setNameFrom(Node* node, const Label* label)
{
    // The QPointer turns null when the label is destroyed before the node; the name is then empty.
    setName(node, [caption = QPointer<const Label>(label)] { return caption ? caption->text() : QString(); });
}

void Accessibility::setChecked(Node* node, std::function<bool()> checked)
{
    traitsOf(node).checked = std::move(checked);
}

// The order of the tests decides. A role that was set wins, and a touch area directly in a list
// stays a Button because its kind is tested before the parent's role.
Accessibility::Role Accessibility::roleOf(const Node* node)
{
    if (const Traits* traits = findTraits(node); traits && traits->role != Role::Auto)
        return traits->role;
    if (qobject_cast<const TouchArea*>(node))
        return Role::Button;
    // Whatever a list holds is one of its rows.
    if (const Traits* up = node->parentNode() ? findTraits(node->parentNode()) : nullptr; up && up->role == Role::List)
        return Role::Row;
    if (qobject_cast<const TextEntry*>(node))
        return Role::Entry;
    // Tested before the Picture case, so an empty label stays Hidden even if it was given a name.
    if (const auto* label = qobject_cast<const Label*>(node))
        return label->text().isEmpty() ? Role::Hidden : Role::Text;
    if (const Traits* traits = findTraits(node); traits && traits->name)
        return Role::Picture;
    return Role::Hidden;
}

QString Accessibility::nameOf(const Node* node)
{
    if (const Traits* traits = findTraits(node); traits && traits->name)
        return traits->name();
    if (const auto* label = qobject_cast<const Label*>(node))
        return label->text();
    if (const auto* entry = qobject_cast<const TextEntry*>(node))
        return entry->placeholder();
    if (qobject_cast<const TouchArea*>(node) || roleOf(node) == Role::Row)
        return captionOf(node);
    return {};
}

// Writes `checked` only when it returns true; callers give it a starting value.
bool Accessibility::isCheckable(const Node* node, bool* checked)
{
    const Traits* traits = findTraits(node);
    if (!traits || !traits->checked)
        return false;
    if (checked)
        *checked = traits->checked();
    return true;
}

// Looks at this node alone, not at its ancestors. Walks from the top make up for that by not
// entering a child that is not shown.
bool Accessibility::isShown(const Node* node)
{
    return node->isVisible() && node->alpha() > 0 && !node->isReleased();
}

QList<Node*> Accessibility::describedChildren(const Node* node)
{
    QList<Node*> described;
    for (Node* child : node->children()) {
        if (!isShown(child))
            continue;
        // For a plain container holding a button and a label, both are listed in its place. Where
        // Hidden was set with setRole, nothing below is listed either.
        if (roleOf(child) != Role::Hidden)
            described.append(child);
        else if (!findTraits(child) || findTraits(child)->role != Role::Hidden)
            described.append(describedChildren(child));
    }
    return described;
}

Node* Accessibility::describedParent(const Node* node)
{
    for (Node* up = node->parentNode(); up; up = up->parentNode()) {
        // Tested before the role, so the stage is never returned: its window stands for it in the
        // tree.
        if (up == Stage::instance())
            return nullptr;
        if (roleOf(up) != Role::Hidden)
            return up;
    }
    return nullptr;
}
