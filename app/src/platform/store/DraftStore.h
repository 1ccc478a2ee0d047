#pragma once

#include <QJsonObject>
#include <QString>

// The signed-in doctor's drafts: one JSON file in the doctor's own directory
// (AccountData), so it goes with the account. Every write replaces the whole
// file through a temporary one renamed over it, so a process killed at any
// moment leaves the last complete write. Nothing is kept while nobody is
// signed in. Each call reads the file again: drafts change at most once a
// second, and no cache can outlive the directory's removal.
class DraftStore {
public:
    DraftStore() = delete;

    static inline const QString FILE_NAME = QStringLiteral("drafts.json");

    // The fields kept under `key`; empty when there are none.
    [[nodiscard]] static QJsonObject read(const QString& key);
    // Keeps `fields` under `key` (an empty object removes the key). False when the file could not be written.
    static bool write(const QString& key, const QJsonObject& fields);
    static bool remove(const QString& key);
    // Every draft kept, by key.
    [[nodiscard]] static QJsonObject readAll();
};
