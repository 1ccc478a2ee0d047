#include "PersonalConsultingList.h"

#include "PersonalConsultingCell.h"
#include "ReplyWin.h"
#include "TextPromptCell.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"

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
    load(m_reply, [](Lifetime context, ReplyOk<ConsultReplies::PatientList> ok) {
        ConsultEndpoints::doctorMessage(context, std::move(ok));
    });
}

void PersonalConsultingList::buildRows()
{
    const QList<ConsultReplies::Patient>& patients = m_reply->rows;
    if (patients.isEmpty()) {
        stack(new TextPromptCell(NO_DATA));
        return;
    }
    for (const ConsultReplies::Patient& patient : patients)
        stack(new PersonalConsultingCell(patient.uid, patient.name, patient.photo, patient.lasttime, patient.nexttime,
                                         patient.isNew));
}

void PersonalConsultingList::onRemoved()
{
    setAlpha(0);
}
