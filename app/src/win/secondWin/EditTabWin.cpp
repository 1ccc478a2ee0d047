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
#include "static/widgets/ListLoader.h"

#include <utility>

EditTabWin::EditTabWin(qint64 tabId) : myTabId(tabId)
{
    if (SecondLayerWin* layer = GlobalConstant::mySecondWin)
        layer->addChild(this);
    const double screenHeight = GlobalConstant::myStageHeight / GlobalConstant::myScale;
    auto* background = new Rect(GlobalConstant::MAIN_WIDTH, screenHeight - Theme::HeaderHeight, Theme::Page, this);
    background->swallowTouches();
    const double maskHeight = screenHeight - MASK_SHORTFALL;
    mQuestionListMask = new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this);
    mContent = new ListContent(maskHeight, this);
    m_loader = new ListLoader(this, mContent, mQuestionListMask, {.onPullPastBottom = [this] { getQuestionList(); }},
                              // The questions come without the overlay either way.
                              [this](Lifetime context, Overlay, ListLoader::Shown shown, ListLoader::Failed failed) {
                                  askFirstPage(context, std::move(shown), std::move(failed));
                              });
    followLiveEvents();
    m_loader->load();
}

void EditTabWin::reload()
{
    m_loader->load();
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

void EditTabWin::getQuestionList()
{
    if (m_loading || m_loader->isLoading())
        return;
    // Until page 1 has shown, the next page is page 1.
    if (!m_loader->hasShown()) {
        m_loader->load();
        return;
    }
    if (isEnd)
        return;
    m_loading = true;
    const unsigned generation = m_generation;
    ConsultEndpoints::questionList(
        myTabId, int(curPage), lifetime(),
        [this, generation](const ConsultReplies::QuestionPage& page) {
            m_loading = false;
            // A page of the list before a reload started over is not this list's.
            if (generation == m_generation)
                addPage(page);
        },
        // The page is asked for again with the next pull.
        [this] { m_loading = false; });
}

void EditTabWin::askFirstPage(Lifetime context, const ListLoader::Shown& shown, const ListLoader::Failed& failed)
{
    ConsultEndpoints::questionList(
        myTabId, 1, context,
        [this, shown, failed](const ConsultReplies::QuestionPage& page) {
            // A reply without a list says nothing: the rows shown stay.
            if (!page.listed)
                return failed();
            startOver();
            addPage(page);
            shown(m_rowKeys);
        },
        failed);
}

void EditTabWin::startOver()
{
    mContent->clear();
    m_listed.clear();
    m_rowKeys.clear();
    m_nextY = 0;
    isEnd = false;
    curPage = 1;
    ++m_generation;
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
        m_rowKeys.append(row.qid ? QString::number(*row.qid) : QString());
        auto* cell = new QuestionContentCell(row.qid.value_or(QuestionContentCell::NO_QUESTION), row.title,
                                             row.datetime, mContent);
        cell->setPos(0, m_nextY);
        m_nextY += cell->height();
    }
    ++curPage;
}

void EditTabWin::onRemoved()
{
    if (EasingAction* easing = m_loader->easing())
        easing->Dispose();
    setAlpha(0);
    removeChildren();
}
