#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QQuickItem;

// The fields of one form in the order Tab visits them, whether they float
// above the scene (NativeTextField) or are drawn in it (TextEntry). Tab in a
// member moves the focus to the next member that can take it (shown and
// enabled), Shift+Tab to the previous one; both wrap round the ends. A member
// whose item is destroyed drops out; the chain does not own its members.
class FocusChain : public QObject {
    Q_OBJECT
public:
    // A field that can join a chain.
    class Member {
    public:
        virtual ~Member() = default;
        // Returns the item that takes the keys; nullptr when there is none.
        [[nodiscard]] virtual QQuickItem* focusItem() const = 0;
    };

    using QObject::QObject;

    // Appends `member` to the order. Does nothing for a member already in the
    // chain or one without an item.
    void add(Member* member);
    // Returns the number of members whose item still exists.
    [[nodiscard]] int size() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveFocus(QQuickItem* from, bool forward);

    QList<QPointer<QQuickItem>> m_items;
};
