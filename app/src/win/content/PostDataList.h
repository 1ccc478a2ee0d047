#pragma once

#include "ColumnDataList.h"
#include "static/EasingAction.h"
#include "static/net/ColumnReplies.h"
#include "static/widgets/ListLoader.h"

#include <QList>

class LazyDateBar;
class ListContent;
class PostListCell;
class Rect;
class TextPromptCell;

// What the three column lists share: the posts of one kind from one
// whole-list reply under a mask, a date bar above each run of posts of one
// date, in the server's order; rows and bars are made as they come near the
// mask. Vertical scrolling, and horizontal swipes to the neighbouring list;
// loads and loads again through its ListLoader (retry prompt, pull past the top).
class PostDataList : public ColumnDataList {
    Q_OBJECT
public:
    using Post = ColumnReplies::Post;

    // Asks the server again; the rows shown stay until the reply replaces them.
    void reload(Scroll scroll) override;
    // Keeps `reply` as the list's last one and lays it out.
    void showReply(const ColumnReplies::PostList& reply);
    [[nodiscard]] ListLoader* loader() const { return m_loader; }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const ColumnReplies::PostList& storedReply() const { return m_reply; }
    [[nodiscard]] ListContent* content() const { return m_content; }
    [[nodiscard]] Rect* listMask() const { return m_mask; }
    // What the content holds now, in order.
    [[nodiscard]] QList<PostListCell*> rows() const;
    [[nodiscard]] QList<LazyDateBar*> dateBars() const;
    [[nodiscard]] TextPromptCell* prompt() const;

protected:
    // `left` runs on a swipe with the finger moving right, `right` on one moving left.
    PostDataList(Kind kind, const QString& emptyText, double maskHeight, EasingAction::Callback left,
                 EasingAction::Callback right, Node* parent);

    // Asks the server for every post of the kind; the reply replaces what shows.
    void getFromNet();
    // Removes every row, leaving the content's transparent background.
    void clearList();

    virtual PostListCell* makeRow(const Post& post) = 0;

    void onRemoved() override;

private:
    void layOut();
    [[nodiscard]] QStringList rowKeys() const;

    Kind m_kind;
    QString m_emptyText;
    Rect* m_mask;
    ListContent* m_content;
    ListLoader* m_loader;
    ColumnReplies::PostList m_reply;
};
