/*
 * Builds the list of script contracts on first use and looks contracts up by script name. Small
 * factory functions fix the method, the access and the place of the doctor's id, so a table row
 * names little more than its script, fields and handler. The router later reads these rows to
 * validate and authorize a request before it calls the handler. Adding a script means adding a row
 * to buildTable(); choosing the wrong factory changes who may call it.
 */
#include "ScriptTable.h"
#include "AccountScripts.h"
#include "ArticleScripts.h"
#include "BookingScripts.h"
#include "MessageScripts.h"
#include "OpeningScripts.h"
#include "QuestionScripts.h"
#include "ScheduleScripts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = FieldRule::Kind;
using Method = ScriptContract::Method;
using Access = ScriptContract::Access;
using In = ScriptContract::DoctorIdIn;

// Length limits in characters; Short applies wherever a text rule names no limit of its own.
constexpr int Short = 200;
constexpr int Long = 20000;

FieldRule text(const QString& name, int maxLength = Short)
{
    return {name, Kind::Text, maxLength};
}

// Id rules refuse 0 and negative numbers, so use integer() for values such as `amount`, where -1
// has a meaning.
FieldRule id(const QString& name)
{
    return {name, Kind::Id};
}

FieldRule integer(const QString& name)
{
    return {name, Kind::Integer};
}

// These shared rules are set during static initialisation and copied into the table when it is
// built. all() must therefore not be called from another file's static initialiser, which might
// run before them.
const FieldRule Did = id(u"did"_s);
const FieldRule Page = integer(u"page"_s);
const FieldRule Amount = integer(u"amount"_s);
const FieldRule Direction = integer(u"direction"_s);
const FieldRule Rand = text(u"rand"_s, 64);
// The dialog's patient: the app sends an empty text when none is chosen.
const FieldRule Patient = text(u"uid"_s, 64);
// The last number allows up to nine pictures in one post. Short only fills the maxLength position,
// since the length is not checked for ids.
const FieldRule PictureList{u"picturelist[]"_s, Kind::Id, Short, 9};

// A form script whose `did` must be the session's doctor.
ScriptContract doctorForm(const QString& script, QList<FieldRule> required, ScriptHandler handler,
                          QList<FieldRule> optional = {})
{
    // The values are matched to ScriptContract's members by position, so reordering or inserting
    // members there affects every factory here. In::Field together with `did` makes the router
    // refuse a call that names another doctor.
    return {script, Method::Post, {{required, optional}}, {}, Access::Session, In::Field, u"did"_s, handler};
}

// A form script about an id (oid, sid) that the handler checks against the session.
ScriptContract sessionForm(const QString& script, QList<FieldRule> required, ScriptHandler handler)
{
    // In::Nowhere means the router proves only that some doctor is logged in. A handler registered
    // this way has to check the ownership of the id itself.
    return {script, Method::Post, {{required, {}}}, {}, Access::Session, In::Nowhere, {}, handler};
}

// No session is looked up for these scripts, so any doctor or user id among their fields is just a
// value the client claims.
ScriptContract publicForm(const QString& script, QList<FieldRule> required, ScriptHandler handler,
                          QList<FieldRule> optional = {}, QList<FieldRule> query = {})
{
    return {script, Method::Post, {{required, optional}}, query, Access::Public, In::Nowhere, {}, handler};
}

// A raw upload; the ids travel in the query and `doctorKey` names the doctor.
ScriptContract upload(const QString& script, QList<FieldRule> query, const QString& doctorKey, ScriptHandler handler)
{
    // The form shape stays empty because the body is the raw file. Here the query rules are the
    // ones validated, and the doctor's id is read from the same values.
    return {script, Method::Put, {{}}, query, Access::Session, In::Query, doctorKey, handler};
}

// Shared by adding and modifying a slot, so both accept the same fields. Dates, times and prices
// are declared as text, which means the router limits only their length and their format is left
// to the handlers.
QList<FieldRule> slotFields()
{
    return {text(u"date"_s, 32), text(u"begintime"_s, 16), text(u"duration"_s, 16), text(u"price"_s, 16),
            text(u"remark"_s, 500)};
}

// Shared by adding and modifying a post. Being in the required list means a field must be sent,
// but it may be empty: a blog with only a link still sends `content`.
QList<FieldRule> postFields()
{
    return {text(u"title"_s, 100), text(u"content"_s, Long), text(u"link"_s, 1000), text(u"abstract"_s, 500),
            text(u"keyword"_s)};
}

QList<ScriptContract> buildTable()
{
    // The history script has two shapes that differ in one field, `before` or `after`. The router
    // validates against the closest one: a call with `after` differs from the first shape by one
    // missing and one unexpected name, and from the second by none.
    ScriptContract history =
        doctorForm(u"message_history.php"_s, {Patient, Did, text(u"before"_s, 32), Page, Direction, Amount},
                   &MessageScripts::history);
    history.shapes.append({{Patient, Did, text(u"after"_s, 32), Direction, Page, Amount}, {}});
    history.query = {Rand};

    // Login is public because no session exists yet at that point.
    ScriptContract login = publicForm(u"doctor_login.php"_s,
                                      {text(u"user"_s, 64), text(u"password"_s, 128), text(u"version"_s, 32),
                                       text(u"os"_s, 32), text(u"channel"_s, 32)},
                                      nullptr, {text(u"source"_s, 64)});
    // The plain handler stays null. The router tests asyncHandler first, so a contract needs
    // exactly one of the two set.
    login.asyncHandler = &AccountScripts::login;

    // Script names should be unique, since find() returns the first match. Two differences between
    // similar rows are deliberate parts of the contract: `type` is required when adding a post but
    // optional when modifying one, and add_picture.php names the doctor in `uid` where the other
    // uploads use `did`.
    return {
        // Start-up and sign-in
        publicForm(u"loadopenning_doctor.php"_s, {}, &OpeningScripts::load, {}, {Rand}),
        login,
        doctorForm(u"doctor_info.php"_s, {text(u"uid"_s, 64), Did}, &AccountScripts::info),

        // Home and badges
        doctorForm(u"doctor_notification.php"_s, {Did}, &AccountScripts::notification, {text(u"source"_s, 64)}),
        doctorForm(u"doctor_ranking.php"_s, {Did}, &AccountScripts::ranking),
        doctorForm(u"doctor_logout.php"_s, {Did}, &AccountScripts::logout),

        // Bookings and schedule slots
        doctorForm(u"doctor_booking_search.php"_s, {Did, integer(u"status"_s), Page, Amount}, &BookingScripts::search),
        doctorForm(u"doctor_schedule_list.php"_s, {Did, Amount}, &ScheduleScripts::list),
        sessionForm(u"booking_detail.php"_s, {id(u"oid"_s)}, &BookingScripts::detail),
        sessionForm(u"booking_description.php"_s, {id(u"oid"_s)}, &BookingScripts::description),
        doctorForm(u"doctor_booking_backup.php"_s, {Did, id(u"oid"_s)}, &BookingScripts::memo),
        doctorForm(u"save_booking_backup.php"_s, {Did, id(u"oid"_s), text(u"content"_s, 5000)},
                   &BookingScripts::saveMemo),
        doctorForm(u"add_booking_schedule.php"_s, QList<FieldRule>{Did} + slotFields(), &ScheduleScripts::add),
        sessionForm(u"doctor_schedule_detail.php"_s, {id(u"sid"_s)}, &ScheduleScripts::detail),
        doctorForm(u"modify_booking_schedule.php"_s, QList<FieldRule>{Did, id(u"sid"_s)} + slotFields(),
                   &ScheduleScripts::modify),
        doctorForm(u"delete_booking_schedule.php"_s, {id(u"sid"_s), Did}, &ScheduleScripts::remove),

        // Consultations and the question square
        doctorForm(u"doctor_message.php"_s, {Did, Amount}, &MessageScripts::patients),
        publicForm(u"tab_list.php"_s, {}, &QuestionScripts::tabs),
        publicForm(u"question_list.php"_s, {text(u"uid"_s, 64), text(u"doctorid"_s, 64), id(u"tabid"_s), Page, Amount},
                   &QuestionScripts::list),
        publicForm(u"question_details.php"_s, {id(u"id"_s), text(u"uid"_s, 64)}, &QuestionScripts::details),
        doctorForm(u"doctor_question_answer.php"_s, {Did, id(u"qid"_s), text(u"answer"_s, 5000)},
                   &QuestionScripts::answer),
        doctorForm(u"add_database.php"_s, {Did, text(u"title"_s, 100), text(u"content"_s, 5000)},
                   &QuestionScripts::addWord),

        // Patient dialog
        history,
        doctorForm(u"add_message_text.php"_s, {Patient, Did, Direction, text(u"text"_s, 5000)},
                   &MessageScripts::addText),
        upload(u"add_message_voice.php"_s, {Patient, Did, Direction}, u"did"_s, &MessageScripts::addVoice),
        upload(u"add_message_picture.php"_s, {Patient, Did, Direction}, u"did"_s, &MessageScripts::addPicture),

        // Column posts
        doctorForm(u"doctor_article_list.php"_s, {Did, integer(u"cid"_s), Page, Amount}, &ArticleScripts::list),
        doctorForm(u"doctor_article_details.php"_s, {id(u"aid"_s), Did}, &ArticleScripts::details),
        doctorForm(u"add_article.php"_s, QList<FieldRule>{Did, integer(u"type"_s)} + postFields(), &ArticleScripts::add,
                   {integer(u"thumb"_s), PictureList}),
        doctorForm(u"modify_article.php"_s, QList<FieldRule>{Did, id(u"aid"_s)} + postFields(), &ArticleScripts::modify,
                   {integer(u"type"_s), integer(u"thumb"_s), PictureList}),
        doctorForm(u"delete_article.php"_s, {id(u"aid"_s), Did}, &ArticleScripts::remove),
        upload(u"add_picture.php"_s, {id(u"uid"_s), Direction}, u"uid"_s, &ArticleScripts::addPicture),
        upload(u"upload_voice.php"_s, {Did}, u"did"_s, &ArticleScripts::uploadVoice),
    };
}

} // namespace

// The local static is built once, on the first call, and C++ makes that safe when threads arrive
// together. It is never changed afterwards, so references and pointers into it stay valid while
// the program runs.
const QList<ScriptContract>& ScriptTable::all()
{
    static const QList<ScriptContract> table = buildTable();
    return table;
}

// Compares the whole name, case included, and returns null for an unknown script, so callers must
// test the result before using it.
const ScriptContract* ScriptTable::find(const QString& script)
{
    for (const ScriptContract& contract : all()) {
        if (contract.script == script)
            return &contract;
    }
    return nullptr;
}
