/*
 * Brings a database to the schema this server works with. The schema is a list of numbered steps,
 * and the table schema_version holds the number of the last one applied. Migrations::apply
 * compares the two, refuses a database that is ahead of the list, and runs the missing steps in
 * order, each in a transaction of its own that also records the new number. Any number of servers
 * may do this at the same time, because each step looks at the recorded version again once it
 * holds the write lock.
 */
#include "Migrations.h"
#include "Database.h"
#include "DatabaseError.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// One move of the schema from the version before to this one. A step is applied whole or not at
// all, so statements that depend on each other, such as dropping an index and creating it again
// under the same name in step 8, belong in the same step.
struct Step {
    // Must grow from one entry to the next. Migrations::apply skips a step whose number is not
    // above the recorded one, so a new step that reused an old number would never run on a
    // database already there, and latestVersion takes the last entry for the highest.
    int version;
    // Run in the order given. A column added to a table that may already hold rows needs a DEFAULT
    // beside its NOT NULL, as in steps 6 and 10, so that the old rows get a value. LoginThrottle
    // also counts on those defaults: a throttle row inserted without in_flight and reserved_at
    // starts with no check under way.
    QStringList statements;
};

// Append new steps at the end; never edit a step that has shipped.
const QList<Step>& steps()
{
    // Built on the first call and kept for the life of the process. Within a step, a table comes
    // before those that refer to it: media before doctors, schedule_slots before bookings. Some
    // rules are held by the constraints. slot_id is UNIQUE, so a slot takes at most one booking,
    // while bookings without a slot are not limited, since NULLs do not collide. The CHECK on
    // answers wants exactly one of doctor_id and patient_id set, so an answer has one author.
    // post_praises, live_events and live_counts have no REFERENCES, so deleting a post or a doctor
    // does not cascade to them.
    static const QList<Step> list = {
        {1,
         {
             uR"(CREATE TABLE media(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                owner_doctor_id INTEGER,
                kind TEXT NOT NULL CHECK(kind IN ('jpeg','mp3')),
                file_name TEXT NOT NULL UNIQUE,
                url_path TEXT NOT NULL,
                byte_size INTEGER NOT NULL,
                created_at TEXT NOT NULL))"_s,
             uR"(CREATE TABLE doctors(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                account TEXT NOT NULL UNIQUE,
                password_salt BLOB NOT NULL,
                password_iterations INTEGER NOT NULL,
                password_hash BLOB NOT NULL,
                name TEXT NOT NULL,
                title TEXT NOT NULL DEFAULT '',
                hospital TEXT NOT NULL DEFAULT '',
                department TEXT NOT NULL DEFAULT '',
                photo_media_id INTEGER REFERENCES media(id),
                score REAL NOT NULL DEFAULT 0,
                created_at TEXT NOT NULL,
                last_login_at TEXT,
                last_login_client TEXT))"_s,
             uR"(CREATE TABLE sessions(
                token_hash TEXT PRIMARY KEY,
                doctor_id INTEGER NOT NULL REFERENCES doctors(id) ON DELETE CASCADE,
                created_at TEXT NOT NULL,
                last_seen_at TEXT NOT NULL))"_s,
             uR"(CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL))"_s,
             uR"(INSERT INTO settings(key, value) VALUES
                ('isload', '1'),
                ('server_notification', ''),
                ('agreement_url', '/quorina/html/agreement.php'),
                ('contact_url', '/quorina/html/contact.php'),
                ('android_source', 'tsr-android'),
                ('ios_source', 'tsr-ios'),
                ('version_android', '1.1.4'),
                ('version_ios', '1.1.4'),
                ('apk_url', '/quorina/html/download.php?os=Android'),
                ('ipa_url', '/quorina/html/download.php?os=IOS'),
                ('contact_phone', '400-820-2026'),
                ('contact_email', 'service@tessara.example'))"_s,
             uR"(CREATE TABLE patients(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                name TEXT NOT NULL,
                gender TEXT NOT NULL DEFAULT '',
                birth_date TEXT NOT NULL DEFAULT '',
                photo_media_id INTEGER REFERENCES media(id),
                created_at TEXT NOT NULL))"_s,
             uR"(CREATE TABLE followers(
                doctor_id INTEGER NOT NULL REFERENCES doctors(id) ON DELETE CASCADE,
                patient_id INTEGER NOT NULL REFERENCES patients(id) ON DELETE CASCADE,
                since TEXT NOT NULL,
                PRIMARY KEY(doctor_id, patient_id)))"_s,
         }},
        {2,
         {
             uR"(CREATE TABLE schedule_slots(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                doctor_id INTEGER NOT NULL REFERENCES doctors(id) ON DELETE CASCADE,
                date TEXT NOT NULL,
                begin_time TEXT NOT NULL,
                duration INTEGER NOT NULL,
                price REAL NOT NULL,
                remark TEXT NOT NULL DEFAULT '',
                created_at TEXT NOT NULL))"_s,
             uR"(CREATE INDEX schedule_slots_doctor ON schedule_slots(doctor_id, date, begin_time))"_s,
             uR"(CREATE TABLE bookings(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                doctor_id INTEGER NOT NULL REFERENCES doctors(id) ON DELETE CASCADE,
                patient_id INTEGER NOT NULL REFERENCES patients(id),
                slot_id INTEGER UNIQUE REFERENCES schedule_slots(id),
                start_at TEXT NOT NULL,
                end_at TEXT NOT NULL,
                price REAL NOT NULL,
                remark TEXT NOT NULL DEFAULT '',
                status INTEGER NOT NULL DEFAULT 1 CHECK(status IN (1, 2)),
                symptom TEXT NOT NULL DEFAULT '',
                memo TEXT NOT NULL DEFAULT '',
                created_at TEXT NOT NULL))"_s,
             uR"(CREATE INDEX bookings_doctor ON bookings(doctor_id, start_at))"_s,
             uR"(CREATE TABLE booking_pictures(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                booking_id INTEGER NOT NULL REFERENCES bookings(id) ON DELETE CASCADE,
                media_id INTEGER NOT NULL REFERENCES media(id),
                position INTEGER NOT NULL))"_s,
             uR"(CREATE TABLE warnings(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                doctor_id INTEGER NOT NULL REFERENCES doctors(id) ON DELETE CASCADE,
                patient_id INTEGER NOT NULL REFERENCES patients(id),
                systolic INTEGER NOT NULL,
                diastolic INTEGER NOT NULL,
                heart_rate INTEGER NOT NULL,
                measured_at TEXT NOT NULL,
                seen INTEGER NOT NULL DEFAULT 0))"_s,
         }},
        {3,
         {
             uR"(CREATE TABLE messages(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                doctor_id INTEGER NOT NULL REFERENCES doctors(id) ON DELETE CASCADE,
                patient_id INTEGER NOT NULL REFERENCES patients(id),
                from_doctor INTEGER NOT NULL CHECK(from_doctor IN (0, 1)),
                type INTEGER NOT NULL CHECK(type IN (1, 2, 3)),
                body TEXT NOT NULL DEFAULT '',
                media_id INTEGER REFERENCES media(id),
                sent_at TEXT NOT NULL,
                is_read INTEGER NOT NULL DEFAULT 0))"_s,
             uR"(CREATE INDEX messages_dialog ON messages(doctor_id, patient_id, sent_at))"_s,
             uR"(CREATE TABLE question_tabs(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                name TEXT NOT NULL,
                position INTEGER NOT NULL))"_s,
             uR"(CREATE TABLE questions(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                tab_id INTEGER NOT NULL REFERENCES question_tabs(id) ON DELETE CASCADE,
                patient_id INTEGER REFERENCES patients(id),
                title TEXT NOT NULL,
                content TEXT NOT NULL,
                asked_at TEXT NOT NULL))"_s,
             uR"(CREATE INDEX questions_tab ON questions(tab_id, asked_at))"_s,
             uR"(CREATE TABLE question_pictures(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
                media_id INTEGER NOT NULL REFERENCES media(id),
                position INTEGER NOT NULL))"_s,
             uR"(CREATE TABLE answers(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
                doctor_id INTEGER REFERENCES doctors(id) ON DELETE CASCADE,
                patient_id INTEGER REFERENCES patients(id),
                answer TEXT NOT NULL,
                answered_at TEXT NOT NULL,
                CHECK((doctor_id IS NULL) <> (patient_id IS NULL))))"_s,
             uR"(CREATE TABLE word_library(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                doctor_id INTEGER NOT NULL REFERENCES doctors(id) ON DELETE CASCADE,
                title TEXT NOT NULL,
                content TEXT NOT NULL,
                created_at TEXT NOT NULL))"_s,
         }},
        {4,
         {
             uR"(CREATE TABLE posts(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                doctor_id INTEGER NOT NULL REFERENCES doctors(id) ON DELETE CASCADE,
                kind INTEGER NOT NULL CHECK(kind IN (1, 2, 3)),
                title TEXT NOT NULL,
                content TEXT NOT NULL DEFAULT '',
                link TEXT NOT NULL DEFAULT '',
                abstract TEXT NOT NULL DEFAULT '',
                keyword TEXT NOT NULL DEFAULT '',
                thumb_media_id INTEGER REFERENCES media(id),
                praise INTEGER NOT NULL DEFAULT 0,
                read_count INTEGER NOT NULL DEFAULT 0,
                created_at TEXT NOT NULL,
                updated_at TEXT NOT NULL))"_s,
             uR"(CREATE INDEX posts_doctor ON posts(doctor_id, kind, created_at))"_s,
             uR"(CREATE TABLE post_pictures(
                post_id INTEGER NOT NULL REFERENCES posts(id) ON DELETE CASCADE,
                media_id INTEGER NOT NULL REFERENCES media(id),
                position INTEGER NOT NULL,
                PRIMARY KEY(post_id, position)))"_s,
         }},
        {5,
         {
             uR"(CREATE TABLE stat_queries(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                query TEXT NOT NULL,
                received_at TEXT NOT NULL))"_s,
         }},
        // Argon2id hashes, page tickets that end with a password change, and the
        // sign-in throttle, kept here so a restart or a second process shares it.
        {6,
         {
             uR"(ALTER TABLE doctors ADD COLUMN password_argon2id TEXT NOT NULL DEFAULT '')"_s,
             uR"(ALTER TABLE doctors ADD COLUMN ticket_epoch INTEGER NOT NULL DEFAULT 0)"_s,
             uR"(CREATE TABLE throttle(
                scope TEXT NOT NULL,
                address TEXT NOT NULL,
                account TEXT NOT NULL,
                failures INTEGER NOT NULL,
                window_start TEXT NOT NULL,
                last_failure TEXT NOT NULL,
                PRIMARY KEY(scope, address, account)))"_s,
         }},
        // Who wrote and what is unread: the badge count and the consultation list ask
        // for the patients' messages, which the dialog index finds only by scanning
        // every message of the doctor.
        {7,
         {
             uR"(CREATE INDEX messages_sender ON messages(doctor_id, from_doctor, patient_id, is_read))"_s,
         }},
        // A dialog's pages are in (sent_at, id) order. SQLite's index ends in the row id
        // anyway; PostgreSQL's did not, so it joined and sorted every message of the
        // second (the whole dialog, when many share one) for each page of 20.
        {8,
         {
             uR"(DROP INDEX messages_dialog)"_s,
             uR"(CREATE INDEX messages_dialog ON messages(doctor_id, patient_id, sent_at, id))"_s,
         }},
        // Who praised which post today: one praise per post, address and day.
        {9,
         {
             uR"(CREATE TABLE post_praises(
                post_id INTEGER NOT NULL,
                address TEXT NOT NULL,
                day TEXT NOT NULL,
                PRIMARY KEY(post_id, address, day)))"_s,
         }},
        // Sign-in checks under way: counted with the failures, so parallel guesses
        // cannot all pass the throttle before the first of them is recorded.
        {10,
         {
             uR"(ALTER TABLE throttle ADD COLUMN in_flight INTEGER NOT NULL DEFAULT 0)"_s,
             uR"(ALTER TABLE throttle ADD COLUMN reserved_at TEXT NOT NULL DEFAULT '')"_s,
         }},
        // What the live channel tells each doctor, numbered per doctor, written with
        // the change itself; the SQLite servers read the new rows (PostgreSQL ones are
        // notified). live_counts holds the notification counts last told, so an event
        // goes out only when they change.
        {11,
         {
             uR"(CREATE TABLE live_events(
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                doctor_id INTEGER NOT NULL,
                seq INTEGER NOT NULL,
                frame TEXT NOT NULL))"_s,
             uR"(CREATE UNIQUE INDEX live_events_doctor ON live_events(doctor_id, seq))"_s,
             uR"(CREATE TABLE live_counts(
                doctor_id INTEGER PRIMARY KEY,
                counts TEXT NOT NULL))"_s,
         }},
    };
    // A reference to the static list, so callers may keep it while they walk the steps and nothing
    // is copied.
    return list;
}

} // namespace

// Follows from the list itself, so appending a step raises it with no second number to keep in
// line. With the list ending at step 11, it returns 11. The list must not be empty, as last()
// needs an element.
int Migrations::latestVersion()
{
    return steps().last().version;
}

// Reads the version the database has reached, 0 when no step has been recorded. The query names
// schema_version, so the table has to exist already; Migrations::apply creates it before the first
// call.
int Migrations::currentVersion(const Database& db)
{
    // MAX gives one row even for an empty table, with NULL in it, so a new database yields a null
    // value here and not a missing row.
    const QVariant version = db.scalar(u"SELECT MAX(version) FROM schema_version"_s);
    return version.isNull() ? 0 : version.toInt();
}

// Meant to run before anything else uses the tables, and harmless to repeat: on a database that is
// up to date it changes nothing. A new database goes from 0 through all the steps; one at version
// 9 runs only steps 10 and 11. When a step throws, the exception leaves the loop, so later steps
// are not tried on a schema they do not fit, and the next start goes on from the last version
// recorded.
void Migrations::apply(const Database& db)
{
    // Under the write lock: several servers may start on one database at once.
    db.transaction([&] { db.execute(u"CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)"_s); });
    // Checked before any step, because there is no way back down: a database at 12 has changes
    // this list of 11 knows nothing about, and queries written for the older schema might fail on
    // it or store wrong data.
    if (currentVersion(db) > latestVersion())
        throw DatabaseError(
            u"the database was written by a newer server (schema %1, this server knows %2)"_s.arg(currentVersion(db))
                .arg(latestVersion()));
    // Walks the whole list, not just the missing part. Whether a step is still needed is decided
    // inside its transaction, where the answer cannot change any more.
    for (const Step& step : steps()) {
        // One transaction per step, not one for all, so finished steps stay recorded when a later
        // one fails. The return below leaves only this lambda: the loop goes on with the next
        // step, which makes its own check.
        db.transaction([&] {
            // Re-read inside the write lock: another process may have migrated meanwhile.
            if (currentVersion(db) >= step.version)
                return;
            // The steps are written once, in SQLite's form, and the dialect turns each statement
            // into what the connected database takes. They have no IF NOT EXISTS, so running a
            // step twice would fail on its first CREATE TABLE; the version check above is what
            // prevents that.
            for (const QString& statement : step.statements)
                db.execute(db.dialect().schema(statement));
            // Removes the former number first, so the table keeps a single row however many steps
            // have run.
            db.run(u"DELETE FROM schema_version"_s);
            // Written in the same transaction as the step's statements, so the number and the
            // schema change together. If it were committed separately, a crash in between would
            // leave a schema that does not match its number, and the next start would repeat the
            // step or skip it.
            db.run(u"INSERT INTO schema_version(version) VALUES (?)"_s, {step.version});
        });
    }
}
