#pragma once

#include <QString>

// Layout of --data-dir: the SQLite file (with its WAL files) and the media folder.
class DataDirectory {
public:
    explicit DataDirectory(QString root);

    bool prepare(QString* error) const;
    // --reset: removes the database and the stored media.
    bool reset(QString* error) const;

    QString databaseFile() const;
    QString mediaDirectory() const;

private:
    QString m_root;
};
