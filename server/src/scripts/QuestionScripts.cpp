/*
 * Answers the question square's reads and stores doctors' answers and word library entries. The
 * reads run SQL whose column aliases become the reply's member names through JsonRows, so renaming
 * an alias changes the protocol. The writes check their text first, stamp rows with the context's
 * clock and return the new id. A new answer also records a live event for the question's tab.
 */
#include "QuestionScripts.h"
#include "JsonRows.h"
#include "Paging.h"
#include "ScriptCall.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "live/LiveEventLog.h"

using namespace Qt::Literals::StringLiterals;

QJsonObject QuestionScripts::tabs(ScriptCall& call)
{
    QSqlQuery rows = call.db().run(u"SELECT name AS tabname, id FROM question_tabs ORDER BY position, id"_s);
    return {{u"resultlist"_s, JsonRows::all(rows, call.context().urls)}};
}

QJsonObject QuestionScripts::list(ScriptCall& call)
{
    const qint64 tab = call.integer(u"tabid"_s);
    // Without this check an unknown tab would look the same as a tab that has no questions yet.
    if (!call.db().exists(u"SELECT 1 FROM question_tabs WHERE id = ?"_s, {tab}))
        throw Refusal(u"没有找到该问题分类"_s);
    const Paging paging = Paging::from(call);
    // The id breaks ties between questions asked at the same time; otherwise a row could show up
    // on two pages or on none.
    QSqlQuery rows = call.db().run(u"SELECT id AS qid, title, asked_at AS datetime FROM questions "
                                   u"WHERE tab_id = ? ORDER BY asked_at DESC, id DESC LIMIT ? OFFSET ?"_s,
                                   {tab, paging.limit(), paging.offset()});
    return {{u"resultlist"_s, JsonRows::all(rows, call.context().urls)}};
}

QJsonObject QuestionScripts::details(ScriptCall& call)
{
    const qint64 id = call.integer(u"id"_s);
    // The inner join also supplies the tab's name, so a question whose tab row is gone counts as
    // not found.
    QSqlQuery question =
        call.db().run(u"SELECT q.title AS title, q.asked_at AS datetime, t.name AS tabname, q.content AS content "
                      u"FROM questions q JOIN question_tabs t ON t.id = q.tab_id WHERE q.id = ?"_s,
                      {id});
    if (!question.next())
        throw Refusal(u"没有找到该问题"_s);
    // The query already stands on its row after next() above, and the lists below are added to
    // this same object.
    QJsonObject reply = JsonRows::object(question, call.context().urls);

    QSqlQuery pictures = call.db().run(
        u"SELECT m.id AS id, m.url_path AS url FROM question_pictures qp JOIN media m ON m.id = qp.media_id "
        u"WHERE qp.question_id = ? ORDER BY qp.position, qp.id"_s,
        {id});
    reply.insert(u"picturelist"_s, JsonRows::all(pictures, call.context().urls, {.urls = {u"url"_s}}));

    // An answer is written by a doctor or by a patient. A set doctor_id makes `isdoctor` true, and
    // COALESCE then takes id, name and photo from whichever side is filled. The left joins keep
    // answers whose author or photo row is missing, with '' in place of the name or photo. The
    // outer cast sends `uid` as text rather than as a number.
    QSqlQuery answers = call.db().run(uR"(
        SELECT a.doctor_id IS NOT NULL AS isdoctor, a.id AS aid,
               CAST(COALESCE(a.doctor_id, a.patient_id) AS TEXT) AS uid,
               COALESCE(d.name, p.name, '') AS name,
               COALESCE(dm.url_path, pm.url_path, '') AS photo,
               a.answer AS answer, a.answered_at AS datetime
        FROM answers a
        LEFT JOIN doctors d ON d.id = a.doctor_id LEFT JOIN media dm ON dm.id = d.photo_media_id
        LEFT JOIN patients p ON p.id = a.patient_id LEFT JOIN media pm ON pm.id = p.photo_media_id
        WHERE a.question_id = ?
        ORDER BY a.answered_at, a.id)"_s,
                                      {id});
    reply.insert(u"answerlist"_s,
                 JsonRows::all(answers, call.context().urls, {.booleans = {u"isdoctor"_s}, .urls = {u"photo"_s}}));
    return reply;
}

QJsonObject QuestionScripts::answer(ScriptCall& call)
{
    const qint64 question = call.integer(u"qid"_s);
    // One lookup serves two purposes: no value means the question does not exist, and the tab id
    // is needed for the live event.
    const QVariant tab = call.db().scalar(u"SELECT tab_id FROM questions WHERE id = ?"_s, {question});
    if (!tab.isValid())
        throw Refusal(u"没有找到该问题"_s);
    const QString text = call.requiredText(u"answer"_s, u"回复内容不能为空"_s);
    qint64 aid = 0;
    // The answer and its live event are written in one transaction, so neither is stored without
    // the other.
    call.db().transaction([&] {
        aid =
            call.db().insert(u"INSERT INTO answers(question_id, doctor_id, answer, answered_at) VALUES (?, ?, ?, ?)"_s,
                             {question, call.doctorId(), text, call.context().clock.nowText()});
        LiveEventLog::question(call.db(), tab.toLongLong());
    });
    return {{u"aid"_s, aid}};
}

// Titles are not compared with the doctor's existing entries here, so the same title can be
// inserted twice.
QJsonObject QuestionScripts::addWord(ScriptCall& call)
{
    const QString title = call.requiredText(u"title"_s, u"请输入词库标题"_s);
    const QString content = call.requiredText(u"content"_s, u"请输入词库内容"_s);
    const qint64 id =
        call.db().insert(u"INSERT INTO word_library(doctor_id, title, content, created_at) VALUES (?, ?, ?, ?)"_s,
                         {call.doctorId(), title, content, call.context().clock.nowText()});
    return {{u"id"_s, id}};
}
