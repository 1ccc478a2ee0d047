#include "EditTabWin.h"

#include "QuestionContentCell.h"
#include "SecondLayerWin.h"
#include "display/Rect.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"
#include "static/theme/Theme.h"
#include "static/widgets/ListContent.h"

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
        [this](const ConsultReplies::QuestionPage& page) {
            m_loading = false;
            addPage(page);
        },
        // The page is asked for again with the next pull.
        [this] { m_loading = false; });
}

void EditTabWin::addPage(const ConsultReplies::QuestionPage& page)
{
    // A reply without a list says nothing about the end: the next pull asks for the same page.
    if (!page.listed)
        return;
    if (page.last) {
        isEnd = true;
        return;
    }
    for (const ConsultReplies::QuestionRow& row : page.questions) {
        // Questions asked meanwhile push the older ones down a place: one may come on two pages.
        if (row.qid && m_listed.contains(*row.qid))
            continue;
        if (row.qid)
            m_listed.insert(*row.qid);
        auto* cell = new QuestionContentCell(row.qid.value_or(QuestionContentCell::NO_QUESTION), row.title,
                                             row.datetime, mContent);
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
