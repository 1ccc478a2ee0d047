#pragma once

#include "DemoTime.h"

#include <QList>
#include <QString>

class Clock;
class Database;
class MediaStore;

// The demo's consultations (a long dialog with the first patient, shorter ones
// with others), the public question square (three tabs, the first with enough
// questions to page) with pictures and answers, the word library and the column
// posts of all three kinds.
class DemoContentSeeder {
public:
    DemoContentSeeder(const Database& db, const Clock& clock, const MediaStore& media);

    void seed(qint64 doctor, const QList<qint64>& patients) const;

    static constexpr int LongDialogMessages = 48;
    static constexpr int FirstTabQuestions = 48;

private:
    void seedLongDialog(qint64 doctor, qint64 patient) const;
    void seedShortDialogs(qint64 doctor, const QList<qint64>& patients) const;
    void seedQuestions(qint64 doctor, const QList<qint64>& patients) const;
    void seedWords(qint64 doctor) const;
    void seedPosts(qint64 doctor) const;
    void addMessage(qint64 doctor, qint64 patient, bool fromDoctor, int type, const QString& text, qint64 media,
                    const QString& at, bool read) const;
    qint64 addPost(qint64 doctor, int kind, const QString& title, const QString& content, const QString& link,
                   qint64 thumb, int daysAgo, int praise, int reads) const;
    qint64 picture(const QString& caption, int variant, qint64 owner) const;
    qint64 recording(double frequency, double seconds, qint64 owner) const;
    QString mediaPath(qint64 mediaId) const;

    const Database& m_db;
    const MediaStore& m_media;
    DemoTime m_time;
};
