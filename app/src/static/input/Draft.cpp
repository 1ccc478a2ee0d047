/*
 * Keeps two values per field name, the one the window holds now and the one it would show by
 * itself; where they differ, the field belongs to the draft. Changes from bound entries, set() or
 * late loads start a one-shot timer, whose tick hands the differing fields to DraftStore. The
 * static functions find a window's draft through one shared registry, so their callers need only
 * the window.
 */
#include "Draft.h"

#include "display/Node.h"
#include "display/TextEntry.h"
#include "store/DraftStore.h"
#include "system/Application.h"
#include "win/ConfirmWin.h"

namespace {
QHash<const Node*, Draft*>& registry()
{
    static QHash<const Node*, Draft*> drafts;
    return drafts;
}
} // namespace

Draft::Draft(Node* window, const QString& key, Leave leave)
    : QObject(window), m_window(window), m_key(key), m_leave(leave), m_kept(DraftStore::read(key)),
      m_write(window->lifetime(), WRITE_MS, 1)
{
    registry().insert(window, this);
    m_write.onTick = [this] { flush(); };
    const Lifetime life = window->lifetime();
    // The window's release ends its lifetime before it empties its fields, which are no change of the doctor's.
    connect(life.object(), &QObject::destroyed, this, [this] {
        flush();
        m_closed = true;
    });
    if (Application* app = Application::slot.find())
        connect(app, &Application::backgrounded, life.object(), [this] { flush(); });
}

Draft::~Draft()
{
    flush();
    registry().remove(m_window);
}

void Draft::bind(const QString& name, TextEntry* entry)
{
    // The window's own text is noted before the kept one replaces it: with "" shown and "abc"
    // kept, the field counts as the doctor's. Connecting last keeps the restore from being taken
    // for a change.
    m_shown.insert(name, entry->text());
    if (m_kept.contains(name))
        entry->setText(m_kept.value(name).toString());
    m_values.insert(name, entry->text());
    connect(entry, &TextEntry::textChanged, this, [this, name](const QString& text) { set(name, text); });
}

void Draft::bindValue(const QString& name, const QJsonValue& shown,
                      const std::function<void(const QJsonValue&)>& restore)
{
    m_shown.insert(name, shown);
    m_values.insert(name, shown);
    if (m_kept.contains(name) && restore) {
        restore(m_kept.value(name));
        m_values.insert(name, m_kept.value(name));
    }
}

void Draft::set(const QString& name, const QJsonValue& value)
{
    if (m_closed || m_values.value(name) == value)
        return;
    m_values.insert(name, value);
    changed();
}

void Draft::offer(const QString& name, TextEntry* entry, const QString& loaded)
{
    if (!offerValue(name, loaded))
        return;
    entry->setText(loaded);
    // The entry may keep less of it (its length bound): that is what it shows.
    m_shown.insert(name, entry->text());
    m_values.insert(name, entry->text());
}

bool Draft::offerValue(const QString& name, const QJsonValue& value)
{
    // Asked before m_shown moves: an untouched field holding "" would otherwise differ from a
    // loaded "abc" and pass for the doctor's.
    const bool doctors = isDoctors(name);
    m_shown.insert(name, value);
    if (!doctors)
        m_values.insert(name, value);
    // Also needed when the doctor's value stays, since the new baseline can equal it and so take
    // the field out of the draft.
    changed();
    return !doctors;
}

void Draft::loaded(const QString& name, const QJsonValue& value)
{
    m_shown.insert(name, value);
    changed();
}

bool Draft::isDoctors(const QString& name) const
{
    return m_values.value(name) != m_shown.value(name);
}

bool Draft::hasChanges() const
{
    return !doctorsFields().isEmpty();
}

QJsonObject Draft::doctorsFields() const
{
    QJsonObject fields;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (isDoctors(it.key()))
            fields.insert(it.key(), it.value());
    return fields;
}

void Draft::changed()
{
    if (m_closed)
        return;
    m_pending = true;
    // Not pushed back by further typing: the first change of a run is written within WRITE_MS.
    if (!m_write.isRunning()) {
        m_write.reset();
        m_write.start();
    }
}

void Draft::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_write.stop();
    DraftStore::write(m_key, doctorsFields());
}

void Draft::discard()
{
    m_sent.reset();
    // Raising the baseline to the current values leaves no field differing, and later typing is
    // measured against it.
    m_shown = m_values;
    m_pending = false;
    m_write.stop();
    DraftStore::remove(m_key);
}

Draft* Draft::of(const Node* window)
{
    return registry().value(window);
}

void Draft::leave(const Node* window, const std::function<void()>& leave)
{
    Draft* draft = of(window);
    if (!draft || draft->m_leave == Leave::Keep || !draft->hasChanges() || draft->m_sent == draft->doctorsFields()) {
        leave();
        return;
    }
    ConfirmWin::askFor(window, LEAVE_QUESTION, {.ok = DISCARD, .cancel = KEEP_EDITING}, [window, leave] {
        // Looks the draft up again, as it may have gone while the question stood.
        discardOf(window);
        leave();
    });
}

std::function<void()> Draft::sendingFrom(const Node* window)
{
    Draft* draft = of(window);
    if (!draft)
        return [] {};
    // Written first so that the store holds what is being sent, which the returned step compares
    // against.
    draft->flush();
    const QJsonObject sent = draft->doctorsFields();
    draft->m_sent = sent;
    // Captures copies, not the draft, so it can outlive it. If "a" was sent and "ab" has been
    // written since, the two differ and the draft stays.
    return [key = draft->m_key, sent] {
        if (DraftStore::read(key) == sent)
            DraftStore::remove(key);
    };
}

std::function<void()> Draft::andThen(std::function<void()> forget, std::function<void()> then)
{
    return [forget = std::move(forget), then = std::move(then)] {
        forget();
        if (then)
            then();
    };
}

void Draft::discardOf(const Node* window)
{
    if (Draft* draft = of(window))
        draft->discard();
}
