#pragma once

#include "display/Node.h"
#include "static/EasingAction.h"
#include "static/GetNetData.h"
#include "static/net/TypedReply.h"

#include <optional>
#include <type_traits>

class ListContent;
class Rect;

// One of the two lists of the consultation tab: kinetic content under a mask
// of the full design width, a horizontal swipe showing the other list, and
// rows built from the one reply it asks for. The reply is kept; loading again
// rebuilds the rows from it without a request.
class ConsultSubList : public Node {
    Q_OBJECT
public:
    [[nodiscard]] ListContent* content() const { return m_content; }
    [[nodiscard]] Rect* listMask() const { return m_mask; }

protected:
    // `left` and `right` are the swipe callbacks (finger moving right, left).
    ConsultSubList(double maskHeight, EasingAction::Callback left, EasingAction::Callback right, Node* parent);

    // Rows from the reply in `kept`, or from the reply `send` asks for, kept
    // there first. `kept` is the subclass's and outlives the request.
    template <class Reply>
    void load(std::optional<Reply>& kept,
              const std::type_identity_t<std::function<void(Lifetime, ReplyOk<Reply>)>>& send)
    {
        if (kept) {
            rebuild();
            return;
        }
        send(lifetime(), [this, &kept](const Reply& reply) {
            kept = reply;
            rebuild();
        });
    }
    // Stacks `row` under the rows already in the content.
    void stack(Node* row);

    // Fills the emptied content from the kept reply.
    virtual void buildRows() = 0;

private:
    void rebuild();

    Rect* m_mask;
    ListContent* m_content;
    double m_nextY = 0;
};
