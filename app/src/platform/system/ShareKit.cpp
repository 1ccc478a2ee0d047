/*
 * Gates each share before it reaches the kit: open() stores the keys, share() checks them and
 * wraps the callback, and only then does send() take the page.
 */
#include "ShareKit.h"

#include <memory>
#include <utility>

void ShareKit::open(const Keys& keys)
{
    m_keys = keys;
    m_open = true;
    configure(keys);
}

bool ShareKit::hasKeysFor(Target target) const
{
    if (m_keys.kit.isEmpty())
        return false;
    if (target == Target::SinaWeibo)
        return !m_keys.weiboKey.isEmpty() && !m_keys.weiboSecret.isEmpty() && !m_keys.weiboRedirect.isEmpty();
    return !m_keys.wechatId.isEmpty();
}

void ShareKit::share(Target target, const WebPage& page, Lifetime context, Done done)
{
    // The kit answers on its own schedule, possibly after the asker is gone.
    auto answered = std::make_shared<bool>(false);
    Done once = [context, answered, done = std::move(done)](Result result) {
        // The flag is common to all copies of this callback and is set on the first answer, even
        // one dropped because the asker is gone.
        if (std::exchange(*answered, true) || !context.isAlive() || !done)
            return;
        done(result);
    };
    if (!m_open || !hasKeysFor(target)) {
        once(Result::Error);
        return;
    }
    send(target, page, std::move(once));
}
