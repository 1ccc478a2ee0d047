#pragma once

#include "OutboxStore.h"
#include "time/Lifetime.h"

#include <QByteArray>

#include <functional>

// Sends one message to a patient so that nothing of it is lost: a try that fails is kept
// in the outbox (a new entry, or the kept one brought up to date: unsure after a time-out
// or an unreadable reply, rejected after a refusal for good), and the server taking a kept
// message removes it. That happens even when the window that sent it has closed; the
// window hears of it only while it lives.
class MessageOutbox {
public:
    MessageOutbox() = delete;

    // The entry as kept, and the body it was sent with.
    using Failed = std::function<void(const OutboxEntry& kept, const QByteArray& body)>;

    // Sends `entry` (new, with an empty id, or kept) with the bytes of a voice or picture
    // message. On success the dialog open with the patient asks for its new messages and
    // `sent` runs; on failure `failed` gets the entry as kept. An entry the store could
    // not keep (nobody signed in, no room) still gets an id, for the window to hold.
    // `settled` runs once the message is sent or kept, even after the window has gone.
    static void send(const OutboxEntry& entry, const QByteArray& body, Lifetime window, std::function<void()> sent,
                     Failed failed, std::function<void()> settled = {});

private:
    static OutboxEntry keep(OutboxEntry entry, const QByteArray& body);
};
