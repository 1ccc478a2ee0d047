/*
 * Loads one kind of post and lays the reply out as rows under date bars. The loader created in the
 * constructor asks the server; each reply goes through showReply() to layOut(), which rebuilds the
 * content from m_reply. The subclass decides through makeRow() which row a post gets. Loader,
 * content and mask work together, so the scrolling is stopped before the nodes are removed.
 */
#include "PostDataList.h"

#include <utility>

#include "DatedRowLayout.h"
#include "LazyDateBar.h"
#include "PostListCell.h"
#include "TextPromptCell.h"
#include "display/Rect.h"
#include "static/GlobalConstant.h"
#include "static/net/ColumnEndpoints.h"
#include "static/widgets/ListContent.h"
#include "win/FooterWin.h"

PostDataList::PostDataList(Kind kind, const QString& emptyText, double maskHeight, EasingAction::Callback left,
                           EasingAction::Callback right, Node* parent)
    : ColumnDataList(parent), m_kind(kind), m_emptyText(emptyText),
      m_mask(new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this)),
      m_content(new ListContent(maskHeight, this))
{
    // Made in the body because it needs the content and the mask. The callbacks look crossed but
    // are not: a finger moving right brings in the list on the left.
    m_loader =
        new ListLoader(this, m_content, m_mask,
                       {.recognizeSwipes = true, .onSwipeRight = std::move(left), .onSwipeLeft = std::move(right)},
                       [this](Lifetime context, Overlay overlay, ListLoader::Shown shown, ListLoader::Failed failed) {
                           ColumnEndpoints::articleList(
                               m_kind, context,
                               [this, shown](const ColumnReplies::PostList& reply) {
                                   // The order matters: showReply() stores the reply that
                                   // rowKeys() reads, so calling shown() first would report the
                                   // keys of the previous list.
                                   showReply(reply);
                                   shown(rowKeys());
                               },
                               std::move(failed), overlay);
                       });
}

void PostDataList::reload(Scroll scroll)
{
    // A reload for the top is not undone by a plain one right after it (the window closing).
    m_loader->load(scroll == Scroll::ToTop ? ListLoader::Place::Top : ListLoader::Place::KeptIfSameStart);
}

// Loads without naming a place, unlike reload(), which tells the loader where the list should
// stand afterwards.
void PostDataList::getFromNet()
{
    m_loader->load();
}

void PostDataList::showReply(const ColumnReplies::PostList& reply)
{
    // Kept as a copy, because storedReply() and rowKeys() read it after the callback's reply is
    // gone.
    m_reply = reply;
    layOut();
}

QStringList PostDataList::rowKeys() const
{
    QStringList keys;
    // The post's id identifies a row; titles may repeat or be edited.
    for (const Post& post : m_reply.rows)
        keys.append(QString::number(post.id));
    return keys;
}

void PostDataList::clearList()
{
    m_content->clear();
}

void PostDataList::layOut()
{
    // Old rows go first, or each reply would add its rows below the previous ones.
    clearList();
    if (m_reply.rows.isEmpty())
        new TextPromptCell(m_emptyText, m_content);
    // A fresh layout for each pass, so date runs are counted from the first post. Posts dated A,
    // A, B give two bars; A, B, A give three, since the server's order is kept and not sorted.
    DatedRowLayout dated(m_content, [](const QString& date, Node* content) { return new LazyDateBar(date, content); });
    for (const Post& post : std::as_const(m_reply.rows)) {
        PostListCell* row = makeRow(post);
        dated.place(row, post.date, row->height());
    }
    // A shorter list must not stay scrolled past its end.
    if (EasingAction* easing = m_loader->easing())
        easing->keepInRange();
}

QList<PostListCell*> PostDataList::rows() const
{
    return childrenOfType<PostListCell>(m_content);
}

QList<LazyDateBar*> PostDataList::dateBars() const
{
    return childrenOfType<LazyDateBar>(m_content);
}

TextPromptCell* PostDataList::prompt() const
{
    // Null while the list has posts, since layOut() makes the prompt for an empty reply alone.
    for (Node* child : m_content->children())
        if (auto* prompt = qobject_cast<TextPromptCell*>(child))
            return prompt;
    return nullptr;
}

void PostDataList::onRemoved()
{
    // The scroller works on the content and the mask, so it is disposed of while both are still
    // children. It may not exist, hence the test.
    if (EasingAction* easing = m_loader->easing())
        easing->Dispose();
    setAlpha(0);
    removeChildren();
}
