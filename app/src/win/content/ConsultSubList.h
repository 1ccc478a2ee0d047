#pragma once

#include "display/Node.h"
#include "static/EasingAction.h"
#include "static/GetNetData.h"

#include <QJsonObject>

class ListContent;
class Rect;

// One of the two lists of the consultation tab: kinetic content under a mask
// of the full design width, a horizontal swipe showing the other list, and
// rows built from the one reply it asks for. The reply is kept; loading again
// rebuilds the rows from it without a request.
class ConsultSubList : public Node {
    Q_OBJECT
public:
    using Request = std::function<void(Lifetime, GetNetData::Ok)>;

    [[nodiscard]] ListContent* content() const { return m_content; }
    [[nodiscard]] Rect* listMask() const { return m_mask; }

protected:
    // `left` and `right` are the swipe callbacks (finger moving right, left).
    ConsultSubList(double maskHeight, EasingAction::Callback left, EasingAction::Callback right, Node* parent);

    // Rows from the stored reply, or the reply asked for by `send` first.
    void load(const Request& send);
    [[nodiscard]] const QJsonObject& storedReply() const { return m_reply; }
    // The reply's resultlist elements that are objects, in reply order.
    [[nodiscard]] QList<QJsonObject> resultRows() const;
    // Stacks `row` under the rows already in the content.
    void stack(Node* row);

    // Fills the emptied content from storedReply().
    virtual void buildRows() = 0;

private:
    void rebuild();

    Rect* m_mask;
    ListContent* m_content;
    QJsonObject m_reply;
    double m_nextY = 0;
};
