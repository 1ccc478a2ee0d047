#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

class Clock;
class Database;

// Stores uploaded and generated pictures and recordings as files in the data
// directory, each with a row in `media`. File names are random, so an address
// cannot be guessed from another one.
class MediaStore {
public:
    enum class Kind { Jpeg, Mp3 };

    struct Stored {
        qint64 id = 0;
        QString urlPath; // server-relative, e.g. /quorina/media/….jpg
    };

    MediaStore(const Database& db, const Clock& clock, QString directory);

    // Checks the data first; throws Refusal when it is not acceptable.
    Stored store(Kind kind, const QByteArray& data, qint64 ownerDoctorId) const;
    // Deletes the files of this store that no row refers to and that are at least
    // `minimumAge` old (what a crash between file and row, or mid-write, left);
    // returns how many went.
    int removeOrphans(std::chrono::seconds minimumAge) const;
    // Path of a stored file on disk, or empty when the name is not a stored file.
    QString filePath(const QString& fileName) const;

    static constexpr const char* UrlPrefix = "/quorina/media/";

private:
    const Database& m_db;
    const Clock& m_clock;
    QString m_directory;
};
