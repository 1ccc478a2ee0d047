#include "QuestionTabList.h"

#include "QuestionTabCell.h"
#include "ReplyWin.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/ReplyMember.h"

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
    load([](Lifetime context, GetNetData::Ok ok) { ConsultEndpoints::tabList(context, std::move(ok)); });
}

void QuestionTabList::buildRows()
{
    for (const QJsonObject& row : resultRows()) {
        bool whole = false;
        const qint64 id = ReplyMember::idOf(row, QStringLiteral("id")).value_or(QString()).toLongLong(&whole);
        stack(new QuestionTabCell(ReplyMember::textOf(row, QStringLiteral("tabname")).value_or(QString()),
                                  whole ? id : QuestionTabCell::NO_TAB));
    }
}

void QuestionTabList::onRemoved()
{
    setAlpha(0);
}
