/*
 * Sends a new booking slot from a ScheduleForm, with a ResendCheck in between. The method add
 * passes it a key of the five texts, a look through the schedule and three outcomes: publishSlot
 * sends the slot, a slot found in the schedule closes the window as saved, and the last one frees
 * the buttons. A failed publish reports its key to the same ResendCheck, so the same texts can be
 * recognised on the next try.
 */
#include "IncreaseTimeWin.h"

#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/net/BookingEndpoints.h"
#include "static/theme/Theme.h"
#include "win/content/BookingList.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/topmostWin/TopmostMc.h"

#include <QStringList>

#include <algorithm>

IncreaseTimeWin::IncreaseTimeWin()
    : m_form(new ScheduleForm([] { return GlobalConstant::myTopmostMc.data(); }, QStringLiteral("取消"), this))
{
    addCaption(QStringLiteral("添加视频预约时段"), ScheduleForm::WIDTH, TOP);
    m_form->setY(TOP);
    m_form->setTexts({});
    m_form->keepDraft(new Draft(this, QStringLiteral("slot/new")));
    m_form->onSave = [this](const BookingEndpoints::ScheduleFields&) { add(); };
    m_form->onSecond = [this] { leave(); };
    addToTopmost();
}

namespace {
QString keyOf(const BookingEndpoints::ScheduleFields& slot)
{
    // The null character keeps the field borders apart: "1" and "23" give another key than "12"
    // and "3".
    return QStringList{slot.date, slot.begintime, slot.duration, slot.price, slot.remark}.join(QChar(0));
}

// A slot of the schedule on the same day from the same time is the one sent.
ResendCheck::Look slotLook(const BookingEndpoints::ScheduleFields& slot)
{
    return [slot](Lifetime life, const ResendCheck::Found& found, const std::function<void()>& failed) {
        BookingEndpoints::scheduleList(
            life,
            [slot, found](const ScheduleListReply& reply) {
                const QList<SlotRow> rows = reply.rows.value_or(QList<SlotRow>());
                // Price, duration and remark are not compared: for begintime 09:00, a row of that
                // date whose schedule text starts with 09:00 counts as found.
                found(std::any_of(rows.cbegin(), rows.cend(), [&slot](const SlotRow& row) {
                    return row.date == slot.date && row.schedule.startsWith(slot.begintime);
                }));
            },
            failed);
    };
}
} // namespace

void IncreaseTimeWin::add()
{
    if (isPublishing())
        return;
    const BookingEndpoints::ScheduleFields slot = m_form->texts();
    // Held here already, since isPublishing stays false while the schedule is being looked
    // through.
    setButtonsActive(false);
    m_resend.send(
        keyOf(slot), lifetime(), slotLook(slot), [this] { publishSlot(); },
        [this] {
            // This path does not go through publish, which would otherwise reload the list.
            BookingList::reset();
            closeAsSaved();
        },
        [this] { setButtonsActive(true); });
}

void IncreaseTimeWin::publishSlot()
{
    publish(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            BookingEndpoints::addSchedule(m_form->texts(), context, std::move(ok), std::move(fail));
        },
        QStringLiteral("订单添加成功"), &BookingList::reset);
}

void IncreaseTimeWin::onPublishFailed()
{
    m_resend.failed(keyOf(m_form->texts()));
}

void IncreaseTimeWin::setButtonsActive(bool active)
{
    m_form->setButtonsActive(active);
}

void IncreaseTimeWin::onCleared()
{
    // A stored slot has had its reload with the reply.
    if (!isSaved())
        BookingList::reset();
}
