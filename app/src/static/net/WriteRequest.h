#pragma once

#include "static/net/AcceptedReply.h"

#include <QString>

#include <functional>

// Sends a write the server keeps (a slot, a memo, a post, a word, an answer, a
// message) so that its outcome is told even when the window that sent it has
// closed meanwhile: the server stores it all the same.
//
// The outcome belongs to what shows it: the toasts to the stage, the reload to
// the list, which `reloadShown` looks up when the reply comes (a list gone by
// then has nothing to reload). The sender's own steps (closing, clearing its
// fields, freeing its buttons) run only while the sender lives.
class WriteRequest {
public:
    WriteRequest() = delete;

    struct Outcome {
        QString savedToast;                // on success; none when empty
        std::function<void()> reloadShown; // on success, after the toast; may be empty
        QString failToast;                 // on failure; none when empty
        // On failure, after the toast, while GetNetData::failure() tells why; may be empty.
        std::function<void()> failed;
    };
    struct Sender {
        Lifetime lifetime;
        std::function<void()> saved;  // on success, after the outcome; may be empty
        std::function<void()> failed; // on failure, after the outcome; may be empty
    };

    // Sends `call`, tied to the stage, and runs `outcome`'s steps, then the
    // sender's while it lives.
    static void send(const ReplyCall<AcceptedReply>& call, Outcome outcome, Sender sender);
    // Returns the lifetime outcomes are tied to (the stage's), for a write sent by other means.
    [[nodiscard]] static Lifetime outcomeLifetime();
};
