#pragma once

#include <QTemporaryDir>

// A local store of the test's own: LocalStore keeps its files in a fresh
// temporary directory while this lives, so no test reads what another stored.
// Its end drops the app's open store with the directory.
class TemporaryLocalStore {
public:
    TemporaryLocalStore();
    ~TemporaryLocalStore();
    TemporaryLocalStore(const TemporaryLocalStore&) = delete;
    TemporaryLocalStore& operator=(const TemporaryLocalStore&) = delete;

    [[nodiscard]] QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
