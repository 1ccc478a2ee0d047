#pragma once

#include "ReplyRows.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The replies of the consultation tab's and the question square's scripts
// (ConsultEndpoints), parsed.
namespace ConsultReplies {

// A patient who left the doctor messages.
struct Patient {
    QString uid; // empty: no usable id
    QString name, photo, lasttime, nexttime;
    bool isNew = false;

    static Patient parse(const QJsonObject& row);
};

// doctor_message.php: the patients, in the server's order.
using PatientList = ResultList<Patient>;

// A tab of the question square.
struct Tab {
    std::optional<qint64> id; // nullopt: no whole-number id
    QString name;

    static Tab parse(const QJsonObject& row);
};

// tab_list.php: the tabs, in the server's order.
using TabList = ResultList<Tab>;

// A question of a tab's list.
struct QuestionRow {
    std::optional<qint64> qid; // nullopt: no whole-number id
    QString title, datetime;

    static QuestionRow parse(const QJsonObject& row);
};

// question_list.php: one page of a tab's questions.
struct QuestionPage {
    bool listed = false; // a list came; without one the page says nothing about the end
    bool last = false;   // the list came empty: no page follows
    QList<QuestionRow> questions;

    static QuestionPage parse(const QJsonObject& reply);
};

// A picture of a question.
struct QuestionPicture {
    QString url, id; // each empty when unusable

    static QuestionPicture parse(const QJsonObject& element);
};

// An answer to a question, by the doctor or another.
struct Answer {
    QString aid, name, photo, text, datetime;
    bool byDoctor = false;

    static Answer parse(const QJsonObject& element);
};

// question_details.php: the question, its pictures and its answers.
struct QuestionDetails {
    QString title, datetime, tabname, content;
    std::optional<QList<QuestionPicture>> pictures; // nullopt: the reply holds no list
    std::optional<QList<Answer>> answers;           // nullopt: no list; answers without a text left out

    static QuestionDetails parse(const QJsonObject& reply);
};

} // namespace ConsultReplies
