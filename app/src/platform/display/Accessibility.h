#pragma once

#include <QList>
#include <QString>

#include <functional>

class Label;
class Node;
class QObject;

// What a screen reader learns about the nodes: a role, a name and a state per
// node that a finger can use or that shows text. Labels read their text,
// touch areas the labels drawn on them (their own, or those of the row they
// cover), text entries their placeholder; icon buttons and nodes that mean
// more than their labels are described where they are made. Plain containers
// stay out of the tree and their described descendants take their place.
class Accessibility {
public:
    Accessibility() = delete;

    enum class Role { Auto, Hidden, Button, Tab, Text, List, Row, Entry, Picker, Picture };

    // Installs the interfaces for nodes and the stage's window; done once,
    // before the first window is asked for its interface.
    static void install();

    // Gives `node` a role other than its kind's. Hidden keeps a node that
    // takes touches but is no control (a modal backdrop) out of the tree.
    static void setRole(Node* node, Role role);
    // Names `node` with a fixed text (icon buttons: what they do).
    static void setName(Node* node, const QString& name);
    // Names `node` with what `name` returns when asked, for names made of
    // figures that change (a tab and its unread count).
    static void setName(Node* node, std::function<QString()> name);
    // Names `node` with the text `label` shows, whatever it becomes (a control
    // whose caption is drawn beside it rather than on it).
    static void setNameFrom(Node* node, const Label* label);
    // Makes `node` checkable; `checked` tells whether it is checked now.
    static void setChecked(Node* node, std::function<bool()> checked);

    // Returns the role `node` has for a screen reader (Hidden for containers).
    [[nodiscard]] static Role roleOf(const Node* node);
    // Returns the name `node` is read with.
    [[nodiscard]] static QString nameOf(const Node* node);
    // Returns the texts of the labels drawn on a touch area: its own, or for an
    // area laid over a row or card, those of its parent that it covers.
    [[nodiscard]] static QString captionOf(const Node* area);
    // Returns whether `node` is checkable, and in `checked` whether it is checked.
    [[nodiscard]] static bool isCheckable(const Node* node, bool* checked = nullptr);
    // Returns whether `node` is shown: visible, not faded out, still in the tree.
    [[nodiscard]] static bool isShown(const Node* node);
    // Returns the described nodes right under `node`: its shown children that
    // have a role, and in place of each child without one, that child's own.
    [[nodiscard]] static QList<Node*> describedChildren(const Node* node);
    // Returns the nearest described ancestor of `node`; nullptr at the stage.
    [[nodiscard]] static Node* describedParent(const Node* node);
};
