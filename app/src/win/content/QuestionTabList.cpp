/*
 * Loads the question tabs and turns each into a row. m_reply links the steps: request() has the
 * reply kept there, and rowKeys() and buildRows() read it back.
 */
#include "QuestionTabList.h"

#include "QuestionTabCell.h"
#include "ReplyWin.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"

QuestionTabList::QuestionTabList(double maskHeight, Node* parent)
    : ConsultSubList(
          maskHeight, [] { ReplyWin::showList(ReplyWin::PATIENT_LIST); }, {}, parent)
{
    if (parent)
        GlobalConstant::myQuestionTabList = this;
    getTabListFromNet();
}

void QuestionTabList::getTabListFromNet()
{
    load(m_reply);
}

void QuestionTabList::request(Lifetime context, Overlay overlay, ListLoader::Shown shown, ListLoader::Failed failed)
{
    ConsultEndpoints::tabList(context, keepAndShow(m_reply, std::move(shown)), std::move(failed), overlay);
}

QStringList QuestionTabList::rowKeys() const
{
    // A tab without an id gets an empty key. The unary plus turns the lambda into a plain function
    // pointer.
    return namesOf(
        m_reply, +[](const ConsultReplies::Tab& tab) { return tab.id ? QString::number(*tab.id) : QString(); });
}

void QuestionTabList::buildRows()
{
    // Dereferences m_reply unchecked, so a reply must be held before this runs.
    for (const ConsultReplies::Tab& tab : std::as_const(m_reply->rows))
        stack(new QuestionTabCell(tab.name, tab.id.value_or(QuestionTabCell::NO_TAB)));
}

void QuestionTabList::onRemoved()
{
    setAlpha(0);
}
