#pragma once

#include "display/Node.h"
#include "static/EasingAction.h"
#include "static/GetNetData.h"
#include "static/net/TypedReply.h"
#include "static/widgets/ListLoader.h"

#include <optional>

class ListContent;
class Rect;

// One of the two lists of the consultation tab: kinetic content under a mask
// of the full design width, a horizontal swipe showing the other list, and
// rows built from the one reply it asks for. The reply is kept; loading again
// rebuilds the rows from it without a request, reloading asks the server
// (the retry prompt, a pull past the top, the page shown again, events).
class ConsultSubList : public Node {
    Q_OBJECT
public:
    [[nodiscard]] ListContent* content() const { return m_content; }
    [[nodiscard]] Rect* mask() const { return m_mask; }
    [[nodiscard]] Rect* listMask() const { return m_mask; }
    [[nodiscard]] ListLoader* loader() const { return m_loader; }

    // Asks the server again; the rows shown stay until the reply replaces them.
    void reload() { m_loader->load(); }

protected:
    // `left` and `right` are the swipe callbacks (finger moving right, left).
    ConsultSubList(double maskHeight, EasingAction::Callback left, EasingAction::Callback right, Node* parent);

    // Rows from the reply in `kept`, or from the reply the list asks for.
    template <class Reply> void load(const std::optional<Reply>& kept)
    {
        if (kept)
            rebuild();
        else
            m_loader->load();
    }
    // Sends the list's request; its reply goes through keepAndShow().
    virtual void request(Lifetime context, Overlay overlay, ListLoader::Shown shown, ListLoader::Failed failed) = 0;
    // Returns the reply callback that keeps the reply in `kept`, builds the rows
    // and hands their keys to `shown`. `kept` is the subclass's and outlives the request.
    template <class Reply> ReplyOk<Reply> keepAndShow(std::optional<Reply>& kept, ListLoader::Shown shown)
    {
        return [this, &kept, shown = std::move(shown)](const Reply& reply) {
            kept = reply;
            rebuild();
            shown(rowKeys());
        };
    }
    // Names the kept reply's rows, in order.
    [[nodiscard]] virtual QStringList rowKeys() const = 0;
    // The names `nameOf` gives the rows of the reply in `kept`; none before it came.
    template <class Reply, class Row>
    [[nodiscard]] static QStringList namesOf(const std::optional<Reply>& kept, QString (*nameOf)(const Row&))
    {
        QStringList names;
        if (kept)
            for (const Row& row : kept->rows)
                names.append(nameOf(row));
        return names;
    }
    // Stacks `row` under the rows already in the content.
    void stack(Node* row);

    // Fills the emptied content from the kept reply.
    virtual void buildRows() = 0;

private:
    void rebuild();

    Rect* m_mask;
    ListContent* m_content;
    ListLoader* m_loader;
    double m_nextY = 0;
};
