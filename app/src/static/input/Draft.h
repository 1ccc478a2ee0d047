#pragma once

#include "time/Timer.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Node;
class TextEntry;

// What the doctor has put into one window and not yet sent or saved, kept in
// the DraftStore under the window's key. The window names its fields: text
// entries are followed by themselves, other fields (pictures, a thumbnail)
// report their value with set(). A field counts as the doctor's while it
// differs from what the window would show without the doctor (empty, or what
// a load put there); only those fields are kept, so a window worked back to
// what it showed leaves no draft.
//
// The kept fields are written at most WRITE_MS after a change, and at once
// when the window is released, when the app goes to the background and when
// the draft itself goes. Opening the window again with the same key shows them.
class Draft : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 WRITE_MS = 1000;
    static inline const QString LEAVE_QUESTION = QStringLiteral("内容尚未保存，确定放弃吗？");
    static inline const QString DISCARD = QStringLiteral("放弃");
    static inline const QString KEEP_EDITING = QStringLiteral("继续编辑");

    // Whether leaving the window with changes asks first (editors and forms)
    // or keeps the draft without a word (the chat input, the answer box).
    enum class Leave { Ask, Keep };

    // The draft of `window` under `key`, owned by the window; a window has one.
    Draft(Node* window, const QString& key, Leave leave = Leave::Ask);
    ~Draft() override;

    // Follows `entry` as the field `name`, showing the kept text if there is one.
    void bind(const QString& name, TextEntry* entry);
    // A field that is not a text, now showing `shown`: `restore` gets the kept value at once if there is one.
    void bindValue(const QString& name, const QJsonValue& shown, const std::function<void(const QJsonValue&)>& restore);
    // The doctor changed the field `name` to `value`.
    void set(const QString& name, const QJsonValue& value);

    // A late load: `loaded` goes into `entry` unless the doctor's text is there.
    void offer(const QString& name, TextEntry* entry, const QString& loaded);
    // A late load of a field that is not a text: true when the window is to
    // show `value`, the doctor not having changed the field.
    [[nodiscard]] bool offerValue(const QString& name, const QJsonValue& value);
    // A late load that joins what the field holds (a picture row): `value` is what it would show alone.
    void loaded(const QString& name, const QJsonValue& value);
    // Whether the field `name` holds the doctor's own value (typed or picked, or kept from before).
    [[nodiscard]] bool isDoctors(const QString& name) const;
    // Whether any field holds the doctor's own value.
    [[nodiscard]] bool hasChanges() const;

    // Writes a pending change now.
    void flush();
    // Forgets the doctor's values (they were sent, saved or given up) and removes what was kept.
    void discard();

    // The draft of `window`, or nullptr.
    [[nodiscard]] static Draft* of(const Node* window);
    // The way out of `window`: at once without changes or for a draft that
    // keeps silently; otherwise the leave question first, and its discard
    // button removes the draft and leaves.
    static void leave(const Node* window, const std::function<void()>& leave);
    // After a send or save the server took.
    static void discardOf(const Node* window);
    // `window` sends what it holds. Until its fields change again leaving it
    // does not ask (the send stands for them; a failed one leaves the draft
    // kept). Returns the step that removes the kept draft once the server took
    // the send, to run even after the window has gone; it keeps a draft that
    // changed since. Without a draft the step does nothing.
    [[nodiscard]] static std::function<void()> sendingFrom(const Node* window);
    // Runs `forget` (from sendingFrom()), then `then` when there is one.
    [[nodiscard]] static std::function<void()> andThen(std::function<void()> forget, std::function<void()> then);

private:
    void changed();
    [[nodiscard]] QJsonObject doctorsFields() const;

    const Node* m_window;
    QString m_key;
    Leave m_leave;
    QJsonObject m_kept;
    QHash<QString, QJsonValue> m_values;
    QHash<QString, QJsonValue> m_shown;
    Timer m_write;
    bool m_pending = false;
    // The fields as the window's send under way took them.
    std::optional<QJsonObject> m_sent;
    // The window is released: what happens to its fields now is not the doctor's.
    bool m_closed = false;
};
