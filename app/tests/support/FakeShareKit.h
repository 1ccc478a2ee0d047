#pragma once

#include "system/ShareKit.h"

#include <QList>
#include <QStringList>

// The sharing kit for tests: openings and the pages handed to the kit are
// recorded, and each share waits until answer() ends it as the kit would,
// later. Notices are recorded as a phone's kit would show them, or refused
// as on a desktop (setHasNotice(false)).
class FakeShareKit : public ShareKit {
    Q_OBJECT
public:
    struct Sent {
        Target target;
        WebPage page;
    };

    bool showNotice(const QString& text) override;

    void setHasNotice(bool has) { m_hasNotice = has; }
    // The keys of every opening, in order.
    const QList<Keys>& openings() const { return m_openings; }
    const QList<Sent>& sent() const { return m_sent; }
    const QStringList& notices() const { return m_notices; }
    // Ends the oldest share still waiting with `result`; false when none waits.
    bool answer(Result result);

protected:
    void configure(const Keys& keys) override { m_openings.append(keys); }
    void send(Target target, const WebPage& page, Done done) override;

private:
    bool m_hasNotice = true;
    QList<Keys> m_openings;
    QList<Sent> m_sent;
    QList<Done> m_waiting;
    QStringList m_notices;
};
