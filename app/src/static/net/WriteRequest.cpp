#include "WriteRequest.h"

#include "display/Node.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"

#include <utility>

namespace {
void toast(const QString& text)
{
    if (!text.isEmpty())
        CommonInfoBall::show(text);
}

// `step` as a call that does nothing once `life` is over (or when there is no step).
std::function<void()> whileAlive(const Lifetime& life, std::function<void()> step)
{
    if (!step)
        return [] {};
    return life.guard(std::move(step));
}
} // namespace

Lifetime WriteRequest::outcomeLifetime()
{
    // The stage shows the toasts; it lives as long as the app's display.
    return GlobalConstant::myStage ? GlobalConstant::myStage->lifetime() : Lifetime::ended();
}

void WriteRequest::send(const ReplyCall<AcceptedReply>& call, Outcome outcome, Sender sender)
{
    call(
        outcomeLifetime(),
        [savedToast = outcome.savedToast, reload = outcome.reloadShown,
         saved = whileAlive(sender.lifetime, sender.saved)](const AcceptedReply&) {
            toast(savedToast);
            if (reload)
                reload();
            saved();
        },
        [failToast = outcome.failToast, kept = outcome.failed, failed = whileAlive(sender.lifetime, sender.failed)] {
            toast(failToast);
            if (kept)
                kept();
            failed();
        });
}
