#include "EditTabWin.h"

#include "QuestionContentCell.h"
#include "SecondLayerWin.h"
#include "display/Rect.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/LiveEvents.h"
#include "static/theme/Theme.h"
#include "static/widgets/ListContent.h"

#include <utility>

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
    followLiveEvents();
    getQuestionList();
}

void EditTabWin::followLiveEvents()
{
    const LiveEvents* hub = &LiveEvents::hub();
    const QObject* life = lifetime().object();
    connect(hub, &LiveEvents::questionsChanged, life, [this](const QString& tabid) {
        if (tabid == QString::number(myTabId))
            reload();
    });
    connect(hub, &LiveEvents::resync, life, [this] { reload(); });
}

void EditTabWin::reload()
{
    if (m_loading) {
        m_reloadWanted = true;
        return;
    }
    m_loading = true;
    ConsultEndpoints::questionList(
        myTabId, 1, lifetime(),
        [this](const ConsultReplies::QuestionPage& page) {
            // The rows shown stay until the new first page is there to replace them.
            if (page.listed)
                clearRows();
            addPage(page);
            loadingDone();
        },
        [this] { loadingDone(); });
}

void EditTabWin::clearRows()
{
    mContent->clear();
    m_listed.clear();
    m_nextY = 0;
    curPage = 1;
    isEnd = false;
}

void EditTabWin::loadingDone()
{
    m_loading = false;
    if (std::exchange(m_reloadWanted, false))
        reload();
}

void EditTabWin::getQuestionList()
{
    if (isEnd || m_loading)
        return;
    m_loading = true;
    ConsultEndpoints::questionList(
        myTabId, int(curPage), lifetime(),
        [this](const ConsultReplies::QuestionPage& page) {
            addPage(page);
            loadingDone();
        },
        // The page is asked for again with the next pull.
        [this] { loadingDone(); });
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
