#include "EditTabWin.h"

#include "QuestionContentCell.h"
#include "SecondLayerWin.h"
#include "display/Rect.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/ReplyMember.h"
#include "static/theme/Theme.h"
#include "static/widgets/ListContent.h"

#include <QJsonArray>

EditTabWin::EditTabWin(qint64 tabId) : myTabId(tabId)
{
    if (SecondLayerWin* layer = GlobalConstant::mySecondWin)
        layer->addChild(this);
    const double screenHeight = GlobalConstant::myStageHeight / GlobalConstant::myScale;
    new Rect(GlobalConstant::MAIN_WIDTH, screenHeight - Theme::HeaderHeight, Theme::Page, this);
    const double maskHeight = screenHeight - MASK_SHORTFALL;
    mQuestionListMask = new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this);
    mContent = new ListContent(maskHeight, this);
    m_easing = new EasingAction(mContent, mQuestionListMask,
                                {.loadPastEnds = true, .onPullPastBottom = [this] { getQuestionList(); }});
    getQuestionList();
}

void EditTabWin::getQuestionList()
{
    if (isEnd || m_loading)
        return;
    m_loading = true;
    ConsultEndpoints::questionList(
        myTabId, int(curPage), lifetime(),
        [this](const QJsonObject& reply) {
            m_loading = false;
            addPage(reply);
        },
        // The page is asked for again with the next pull.
        [this] { m_loading = false; });
}

void EditTabWin::addPage(const QJsonObject& reply)
{
    // A reply without a list says nothing about the end: the next pull asks for the same page.
    const std::optional<QJsonArray> list = ReplyMember::listOf(reply, QStringLiteral("resultlist"));
    if (!list)
        return;
    myQuestionListObj = reply;
    if (list->isEmpty()) {
        isEnd = true;
        return;
    }
    for (const QJsonValue& element : *list) {
        if (!element.isObject())
            continue;
        const QJsonObject row = element.toObject();
        bool whole = false;
        const qint64 qid = ReplyMember::idOf(row, QStringLiteral("qid")).value_or(QString()).toLongLong(&whole);
        // Questions asked meanwhile push the older ones down a place: one may come on two pages.
        if (whole && m_listed.contains(qid))
            continue;
        if (whole)
            m_listed.insert(qid);
        auto* cell = new QuestionContentCell(whole ? qid : QuestionContentCell::NO_QUESTION,
                                             ReplyMember::shownOrEmpty(row, QStringLiteral("title")),
                                             ReplyMember::shownOrEmpty(row, QStringLiteral("datetime")), mContent);
        cell->setPos(0, m_nextY);
        m_nextY += cell->height();
    }
    ++curPage;
}

void EditTabWin::onRemoved()
{
    if (m_easing)
        m_easing->Dispose();
    setAlpha(0);
    removeChildren();
}
