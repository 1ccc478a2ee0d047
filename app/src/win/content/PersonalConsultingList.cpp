#include "PersonalConsultingList.h"

#include "PersonalConsultingCell.h"
#include "ReplyWin.h"
#include "TextPromptCell.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/ReplyMember.h"

PersonalConsultingList::PersonalConsultingList(double maskHeight, Node* parent)
    : ConsultSubList(
          maskHeight, {}, [] { ReplyWin::showList(ReplyWin::TAB_LIST); }, parent)
{
    if (parent)
        GlobalConstant::myPersonalConsultingList = this;
    getAdvisoryDataListFromNet();
}

void PersonalConsultingList::getAdvisoryDataListFromNet()
{
    load([](Lifetime context, GetNetData::Ok ok) { ConsultEndpoints::doctorMessage(context, std::move(ok)); });
}

void PersonalConsultingList::buildRows()
{
    const QList<QJsonObject> rows = resultRows();
    if (rows.isEmpty()) {
        stack(new TextPromptCell(NO_DATA));
        return;
    }
    const auto text = [](const QJsonObject& row, const char* key) {
        return ReplyMember::textOf(row, QLatin1String(key)).value_or(QString());
    };
    for (const QJsonObject& row : rows)
        stack(new PersonalConsultingCell(
            ReplyMember::idOf(row, QStringLiteral("uid")).value_or(QString()), text(row, "name"), text(row, "photo"),
            text(row, "lasttime"), text(row, "nexttime"), GetNetData::isTrue(row.value(QStringLiteral("isnew")))));
}

void PersonalConsultingList::onRemoved()
{
    setAlpha(0);
}
