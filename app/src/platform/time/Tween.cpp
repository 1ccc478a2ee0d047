/*
 * Moves node properties from their current values to targets, one frame tick at a time. to() and
 * wait() build a tween and call begin(), which enters it in the shared running() map and listens
 * for frames; step() turns elapsed time into progress and apply() writes the values. A tween that
 * runs out, is killed or loses its node ends in finish(), which takes it off the map. Through that
 * map a new tween finds the others on its node.
 */
#include "Tween.h"

#include "Scheduler.h"
#include "display/Node.h"

#include <QHash>

namespace {
// Running tweens per node, so a new tween can take over properties.
QMultiHash<const Node*, Tween*>& running()
{
    static QMultiHash<const Node*, Tween*> map;
    return map;
}
} // namespace

double readProp(const Node* node, Prop prop)
{
    switch (prop) {
    case Prop::X:
        return node->x();
    case Prop::Y:
        return node->y();
    case Prop::Alpha:
        return node->alpha();
    case Prop::Scale:
        return node->scale();
    case Prop::Rotation:
        return node->rotation();
    }
    return 0;
}

void writeProp(Node* node, Prop prop, double value)
{
    switch (prop) {
    case Prop::X:
        node->setX(value);
        break;
    case Prop::Y:
        node->setY(value);
        break;
    case Prop::Alpha:
        node->setAlpha(value);
        break;
    case Prop::Scale:
        node->setScale(value);
        break;
    case Prop::Rotation:
        node->setRotation(value);
        break;
    }
}

QEasingCurve Tween::curve(Ease ease)
{
    switch (ease) {
    case Ease::Linear:
        return QEasingCurve(QEasingCurve::Linear);
    case Ease::CubicIn:
        return QEasingCurve(QEasingCurve::InCubic);
    case Ease::CircIn:
        return QEasingCurve(QEasingCurve::InCirc);
    case Ease::CircOut:
        return QEasingCurve(QEasingCurve::OutCirc);
    case Ease::CircInOut:
        return QEasingCurve(QEasingCurve::InOutCirc);
    case Ease::StrongIn:
        return QEasingCurve(QEasingCurve::InQuint);
    }
    return QEasingCurve(QEasingCurve::Linear);
}

Tween::Tween(Node* node, qint64 durationMs, Ease ease, Lifetime context, Callback onComplete)
    : QObject(nullptr), m_node(node), m_nodeLifetime(node ? node->lifetime() : Lifetime::ended()),
      m_bound(node != nullptr), m_duration(durationMs), m_curve(curve(ease)), m_context(std::move(context)),
      m_onComplete(std::move(onComplete))
{
}

Tween* Tween::to(Node* node, std::initializer_list<PropTarget> targets, qint64 durationMs, Ease ease)
{
    return to(node, targets, durationMs, ease, Lifetime::ended(), {});
}

Tween* Tween::to(Node* node, std::initializer_list<PropTarget> targets, qint64 durationMs, Ease ease, Lifetime context,
                 Callback onComplete)
{
    Q_ASSERT_X(node, "Tween::to", "no node to animate");
    auto* tween = new Tween(node, durationMs, ease, std::move(context), std::move(onComplete));
    for (const PropTarget& t : targets) {
        // Done before the value is read and before begin() puts this tween on the map, so it
        // starts where the old tween left the property and cannot take the channel from itself.
        tween->takeOver(t.prop);
        tween->m_channels.append({t.prop, readProp(node, t.prop), t.to});
    }
    tween->begin();
    return tween;
}

TweenHandle Tween::start(Node* node, std::initializer_list<PropTarget> targets, qint64 durationMs, Ease ease)
{
    return TweenHandle(to(node, targets, durationMs, ease));
}

TweenHandle Tween::start(Node* node, std::initializer_list<PropTarget> targets, qint64 durationMs, Ease ease,
                         Lifetime context, Callback onComplete)
{
    return TweenHandle(to(node, targets, durationMs, ease, std::move(context), std::move(onComplete)));
}

Tween* Tween::wait(Node* node, qint64 durationMs, Lifetime context, Callback onComplete)
{
    auto* tween = new Tween(node, durationMs, Ease::Linear, std::move(context), std::move(onComplete));
    tween->begin();
    return tween;
}

void Tween::killTweensOf(Node* node)
{
    // values() returns a list of its own, so kill() can erase from the map while the loop runs.
    const QList<Tween*> tweens = running().values(node);
    for (Tween* t : tweens)
        t->kill();
}

void Tween::killAll()
{
    const QList<Tween*> tweens = running().values();
    for (Tween* t : tweens)
        t->kill();
}

void Tween::takeOver(Prop prop)
{
    const QList<Tween*> others = running().values(m_node.data());
    for (Tween* other : others) {
        other->m_channels.removeIf([prop](const Channel& c) { return c.prop == prop; });
        // A tween left with nothing to animate is over; it does not complete.
        if (other->m_channels.isEmpty())
            other->kill();
    }
}

void Tween::begin()
{
    m_start = Scheduler::instance()->now();
    running().insert(m_node.data(), this);
    m_running = true;
    m_frames = Scheduler::instance()->addFrameListener(this, [this] { step(); });
}

void Tween::step()
{
    // Without m_bound, a tween made with a null node would end here on its first tick, since its
    // lifetime is ended from the start.
    if (m_bound && !m_nodeLifetime.isAlive()) {
        finish(false);
        return;
    }
    const qint64 elapsed = Scheduler::instance()->now() - m_start;
    // Also catches a duration of 0, so the division below has a positive divisor. The last write
    // uses progress 1 to land on the target.
    if (elapsed >= m_duration) {
        apply(1.0);
        finish(true);
        return;
    }
    // With CubicIn, 100 of 200 ms gives progress 0.125, so a channel from 40 to 120 is written as
    // 50.
    apply(m_curve.valueForProgress(double(elapsed) / double(m_duration)));
}

void Tween::apply(double progress)
{
    if (!m_node)
        return;
    for (const Channel& c : std::as_const(m_channels))
        writeProp(m_node.data(), c.prop, c.from + (c.to - c.from) * progress);
}

void Tween::kill()
{
    finish(false);
}

void Tween::finish(bool complete)
{
    // The object lives on until deleteLater() takes effect, so a handle may still call kill() on
    // it; that second call ends here.
    if (!m_running)
        return;
    m_running = false;
    m_frames.reset();
    QMultiHash<const Node*, Tween*>& map = running();
    // Searched by value, not by key: m_node is null once the node is destroyed, so the key may be
    // lost.
    for (auto it = map.begin(); it != map.end();) {
        if (it.value() == this)
            it = map.erase(it);
        else
            ++it;
    }
    // Deferred because step() may still be running on this object.
    deleteLater();
    if (complete && m_onComplete && m_context.isAlive()) {
        // Called last, when this tween is stopped and off the map, so the callback can start
        // another on the same node without meeting this one.
        const auto done = std::move(m_onComplete);
        done();
    }
}
