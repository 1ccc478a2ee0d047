#include "PostDataList.h"

#include "DatedRowLayout.h"
#include "LazyDateBar.h"
#include "PostListCell.h"
#include "TextPromptCell.h"
#include "display/Rect.h"
#include "static/GlobalConstant.h"
#include "static/net/ColumnEndpoints.h"
#include "static/net/ReplyMember.h"
#include "static/widgets/ListContent.h"
#include "win/FooterWin.h"

#include <QJsonArray>

PostDataList::PostDataList(Kind kind, const QString& emptyText, double maskHeight, EasingAction::Callback left,
                           EasingAction::Callback right, Node* parent)
    : ColumnDataList(parent), m_kind(kind), m_emptyText(emptyText),
      m_mask(new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this)),
      m_content(new ListContent(maskHeight, this))
{
    m_easing = new EasingAction(
        m_content, m_mask, {.recognizeSwipes = true, .onSwipeRight = std::move(left), .onSwipeLeft = std::move(right)});
}

PostDataList::Post PostDataList::postOf(const QJsonObject& entry)
{
    const auto text = [&entry](const char* key) {
        return ReplyMember::textOf(entry, QLatin1String(key)).value_or(QString());
    };
    Post post;
    post.id = ReplyMember::idOf(entry, QStringLiteral("id")).value_or(QString()).toLongLong();
    post.title = ReplyMember::shownOrEmpty(entry, QStringLiteral("title"));
    post.abstract = text("abstract");
    post.thumb = text("thumb");
    post.sharelink = text("sharelink");
    post.qrcode = text("qrcode");
    post.good = ReplyMember::countOf(entry, QStringLiteral("good"));
    post.date = text("datetime").section(QLatin1Char(' '), 0, 0);
    return post;
}

void PostDataList::reload()
{
    clearList();
    forgetReply();
    getFromNet();
}

void PostDataList::getFromNet()
{
    ColumnEndpoints::articleList(ColumnEndpoints::PostKind(int(m_kind)), lifetime(),
                                 [this](const QJsonObject& reply) { showReply(reply); });
}

void PostDataList::showReply(const QJsonObject& reply)
{
    m_reply = reply;
    layOut();
}

void PostDataList::clearList()
{
    m_content->clear();
}

void PostDataList::layOut()
{
    // Two reloads may be under way at once: each layout starts from an empty content.
    clearList();
    QList<QJsonObject> entries;
    for (const QJsonValue& entry : ReplyMember::listOf(m_reply, QStringLiteral("resultlist")).value_or(QJsonArray()))
        if (entry.isObject())
            entries.append(entry.toObject());
    if (entries.isEmpty()) {
        new TextPromptCell(m_emptyText, m_content);
        return;
    }
    DatedRowLayout dated(m_content, [](const QString& date, Node* content) { return new LazyDateBar(date, content); });
    for (const QJsonObject& entry : std::as_const(entries)) {
        const Post post = postOf(entry);
        PostListCell* row = makeRow(post);
        dated.place(row, post.date, row->height());
    }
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
    for (Node* child : m_content->children())
        if (auto* prompt = qobject_cast<TextPromptCell*>(child))
            return prompt;
    return nullptr;
}

void PostDataList::onRemoved()
{
    if (m_easing)
        m_easing->Dispose();
    setAlpha(0);
    removeChildren();
}
