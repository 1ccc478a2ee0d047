#pragma once

#include "display/Node.h"
#include "static/net/ColumnEndpoints.h"

#include <functional>

// One list of the column tab: the doctor's posts of one kind, reached through
// GlobalConstant::myBlogDataList / mySoundDataList / myVideoDataList. Editors
// and new-post windows reload their kind's list after a save or delete.
class ColumnDataList : public Node {
    Q_OBJECT
public:
    // The post kinds as the server codes them (`cid` of the list, `type` of a post).
    using Kind = ColumnEndpoints::PostKind;

    // Where a reloaded list shows: where it was, or at its top (after a save that
    // adds a post, which the list shows first).
    enum class Scroll { Kept, ToTop };

    using Node::Node;

    // Asks the server for the list again; the rows shown stay until its reply.
    virtual void reload(Scroll scroll) = 0;

    // Reloads the kind's list if the column tab has built it.
    static void reset(Kind kind, Scroll scroll = Scroll::Kept);

    // What a row's edit button opens in the second layer; installed at
    // start-up (unset: the button does nothing).
    static inline std::function<Node*(Kind kind, qint64 postId)> editorFactory;
    // Opens the share panel on the share fields the row has just written;
    // installed at start-up (unset: the button does nothing).
    static inline std::function<void()> openSharePanel;
};
