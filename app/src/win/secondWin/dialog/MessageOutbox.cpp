/*
 * Sends a message by its type and settles the outbox by the outcome. Success removes a kept entry;
 * failure goes through keep(), which stores or updates it with the reason. The store is brought up
 * to date before the callbacks run, so they find it in its final state.
 */
#include "MessageOutbox.h"

#include "DialogItem.h"
#include "static/GetNetData.h"
#include "static/net/DialogEndpoints.h"
#include "static/net/WriteRequest.h"
#include "win/secondWin/DialogServiceWin.h"

#include <QUuid>

void MessageOutbox::send(const OutboxEntry& entry, const QByteArray& body, Lifetime window, std::function<void()> sent,
                         Failed failed, std::function<void()> settled)
{
    WriteRequest::send(
        [entry, body](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            switch (entry.type) {
            case DialogItem::TEXT:
                DialogEndpoints::addMessageText(entry.uid, entry.text, context, std::move(ok), std::move(fail));
                break;
            case DialogItem::VOICE:
                DialogEndpoints::addMessageVoice(entry.uid, body, context, std::move(ok), std::move(fail));
                break;
            default:
                DialogEndpoints::addMessagePicture(entry.uid, body, context, std::move(ok), std::move(fail));
                break;
            }
        },
        {.reloadShown =
             [id = entry.id, uid = entry.uid, settled] {
                 // A message sent for the first time has no id yet, so there is nothing to remove.
                 if (!id.isEmpty())
                     OutboxStore::remove(id);
                 if (settled)
                     settled();
                 DialogServiceWin::askNewMessagesOf(uid);
             },
         .failed =
             [entry, body, window, failed = std::move(failed), settled] {
                 // keep() reads the reason from GetNetData's shared state, so it runs before
                 // callbacks that could start another request.
                 const OutboxEntry kept = keep(entry, body);
                 if (settled)
                     settled();
                 // The entry is kept by now either way; just the window's own callback depends on
                 // the window being alive.
                 if (failed && window.isAlive())
                     failed(kept, body);
             }},
        {.lifetime = window, .saved = std::move(sent)});
}

OutboxEntry MessageOutbox::keep(OutboxEntry entry, const QByteArray& body)
{
    const GetNetData::Failure why = GetNetData::failure();
    entry.unsure = why == GetNetData::Failure::Unknown;
    entry.rejected = why == GetNetData::Failure::Rejected;
    if (!entry.id.isEmpty()) {
        OutboxStore::update(entry);
        return entry;
    }
    const OutboxEntry added = OutboxStore::add(entry, body);
    if (!added.id.isEmpty())
        return added;
    // The store doesn't know this id, so a later update() or remove() with it finds nothing and
    // changes nothing.
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return entry;
}
