/*
 * Puts two lists side by side on one background and slides between them. A switch goes through
 * initReplyWin(), which saves the list shown so far in lastItemId and then calls the setter for
 * the new one. The setters read lastItemId to decide whether the other list has to slide out, so
 * they rely on that order.
 */
#include "ReplyWin.h"

#include "PersonalConsultingList.h"
#include "QuestionTabList.h"
#include "ReplayTopBar.h"
#include "bg/CommonBg.h"
#include "bg/ReplayBg.h"
#include "static/GlobalConstant.h"
#include "time/Tween.h"
#include "win/ContentWin.h"

ReplyWin::ReplyWin(ContentWin* content, int curLoadItemId)
{
    GlobalConstant::myReplyWin = this;
    if (content)
        content->addChild(this);
    new CommonBg(this);
    replayTopBar = new ReplayTopBar(this);

    // Behind the bar, its top edge under the bar's lower edge.
    const double bgY = replayTopBar->height() - BG_OVERLAP;
    const double listHeight = CommonBg::pageHeight() - bgY;
    replayBg = new ReplayBg(listHeight);
    // Inserted at the bar's own index, the background comes before it in child order and the bar
    // covers the overlap.
    addChildAt(replayBg, children().indexOf(replayTopBar));
    replayBg->setY(bgY);

    m_perList = new PersonalConsultingList(listHeight, replayBg);
    m_tabList = new QuestionTabList(listHeight, replayBg);
    m_tabList->setX(GlobalConstant::MAIN_WIDTH);
    initReplyWin(curLoadItemId);
}

void ReplyWin::initReplyWin(int id)
{
    if (id != PATIENT_LIST && id != TAB_LIST)
        return;
    // Saved before myLoadItemId is overwritten. Going from list 0 to 1 leaves lastItemId 0; asking
    // for 1 again makes both 1, so nothing slides out.
    lastItemId = unsigned(myLoadItemId);
    myLoadItemId = id;
    if (id == PATIENT_LIST)
        setPerConsultingList();
    else
        setQuestionTabList();
}

void ReplyWin::setPerConsultingList()
{
    if (!m_perList || !m_tabList)
        return;
    if (lastItemId == TAB_LIST) {
        // Placed on the left first, so that both lists travel to the right together.
        m_perList->setX(-GlobalConstant::MAIN_WIDTH);
        slideOut(m_tabList, GlobalConstant::MAIN_WIDTH);
    }
    replayTopBar->setSelectBn(1);
    slideIn(m_perList);
}

void ReplyWin::setQuestionTabList()
{
    if (!m_perList || !m_tabList)
        return;
    if (lastItemId == PATIENT_LIST) {
        m_tabList->setX(GlobalConstant::MAIN_WIDTH);
        slideOut(m_perList, -GlobalConstant::MAIN_WIDTH);
    }
    replayTopBar->setSelectBn(2);
    slideIn(m_tabList);
}

void ReplyWin::selectSubList(int marker, int list)
{
    // For a valid list, initReplyWin() sets the marker again to that list's own frame; with an
    // unknown list, `marker` stays.
    replayTopBar->setSelectBn(marker);
    initReplyWin(list);
}

PersonalConsultingList* ReplyWin::perConsultingList() const
{
    return m_perList;
}

QuestionTabList* ReplyWin::questionTabList() const
{
    return m_tabList;
}

void ReplyWin::showList(int id)
{
    // The slot holds a more general type; the cast gives null for an empty slot or another class.
    if (auto* win = qobject_cast<ReplyWin*>(GlobalConstant::myReplyWin.data()))
        win->initReplyWin(id);
}

void ReplyWin::slideOut(Node* list, double toX)
{
    Tween::to(list, {{Prop::X, toX}, {Prop::Alpha, 0}}, SWITCH_MS, Ease::CubicIn);
}

void ReplyWin::slideIn(Node* list)
{
    Tween::to(list, {{Prop::X, 0}, {Prop::Alpha, 1}}, SWITCH_MS, Ease::CubicIn);
}

void ReplyWin::onRemoved()
{
    PageWin::onRemoved();
    removeChildren();
}

void ReplyWin::reloadLists()
{
    if (m_perList)
        m_perList->reload();
    if (m_tabList)
        m_tabList->reload();
}
