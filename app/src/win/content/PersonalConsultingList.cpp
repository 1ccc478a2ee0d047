/*
 * Fetches the patients with messages and turns the reply into rows. The loader calls request(),
 * which stores the answer in m_reply; rowKeys() and buildRows() then read it from there. Live
 * events start the same load again.
 */
#include "PersonalConsultingList.h"

#include "PersonalConsultingCell.h"
#include "ReplyWin.h"
#include "TextPromptCell.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/LiveEvents.h"

PersonalConsultingList::PersonalConsultingList(double maskHeight, Node* parent)
    : ConsultSubList(
          maskHeight, {}, [] { ReplyWin::showList(ReplyWin::TAB_LIST); }, parent)
{
    // A list made without a parent leaves the global pointer as it was.
    if (parent)
        GlobalConstant::myPersonalConsultingList = this;
    // A new message and a resync both ask for the whole list again, as a single event is not
    // merged into the rows.
    loader()->reloadOn(&LiveEvents::hub(), &LiveEvents::messageArrived);
    loader()->reloadOn(&LiveEvents::hub(), &LiveEvents::resync);
    getAdvisoryDataListFromNet();
}

void PersonalConsultingList::getAdvisoryDataListFromNet()
{
    load(m_reply);
}

void PersonalConsultingList::request(Lifetime context, Overlay overlay, ListLoader::Shown shown,
                                     ListLoader::Failed failed)
{
    ConsultEndpoints::doctorMessage(context, keepAndShow(m_reply, std::move(shown)), std::move(failed), overlay);
}

QStringList PersonalConsultingList::rowKeys() const
{
    // The unary plus turns the lambda into a plain function pointer. The uid identifies a patient
    // from one reply to the next.
    return namesOf(
        m_reply, +[](const ConsultReplies::Patient& patient) { return patient.uid; });
}

void PersonalConsultingList::buildRows()
{
    // Dereferences the optional, so a reply must have been stored before this runs.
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
