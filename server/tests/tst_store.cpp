// The store layer on its own, on SQLite and (in the *_postgresql run) PostgreSQL:
// the --database address, the dialect's date arithmetic, sessions' last-seen
// writes, statement reuse and one connection per thread.
#include "TestStore.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/DatabaseError.h"
#include "core/DatabaseTarget.h"
#include "core/Migrations.h"
#include "core/Sessions.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

class StoreTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void targetFromUrl_data();
    void targetFromUrl();
    void dateArithmetic_data();
    void dateArithmetic();
    void lastSeenWrittenOncePerMinute();
    void failedLastSeenWriteKeepsTheRead();
    void sameStatementNested();
    void threadsWriteTogether();
    void writerWaitsForAnotherConnectionsLock();
    void lostConnectionReopened();

private:
    QString lastSeen() const;
    qint64 addDoctor() const;

    QTemporaryDir m_dir;
    int m_files = 0;
    mutable int m_doctors = 0;
    std::unique_ptr<TestStore> m_store;
    std::unique_ptr<Database> m_db;
};

void StoreTest::init()
{
    m_store = std::make_unique<TestStore>();
    const std::optional<DatabaseTarget> target = m_store->target(m_dir.filePath(u"t%1.db"_s).arg(++m_files));
    QVERIFY2(target, qPrintable(m_store->errorString()));
    QString error;
    m_db = Database::open(*target, &error);
    QVERIFY2(m_db, qPrintable(error));
    QCOMPARE(m_db->dialect().isPostgres(), TestStore::usesPostgres());
    Migrations::apply(*m_db);
}

void StoreTest::cleanup()
{
    m_db.reset();
    m_store.reset();
}

void StoreTest::targetFromUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("described"); // empty: refused
    QTest::addColumn<QString>("options");
    QTest::newRow("full") << u"postgresql://tessara@db.clinic:6432/clinic"_s
                          << u"postgresql://tessara@db.clinic:6432/clinic"_s << QString();
    QTest::newRow("default port, short scheme")
        << u"postgres://tessara@10.0.0.5/clinic"_s << u"postgresql://tessara@10.0.0.5:5432/clinic"_s << QString();
    QTest::newRow("tls option") << u"postgresql://t@h/c?sslmode=verify-full"_s << u"postgresql://t@h:5432/c"_s
                                << u"sslmode=verify-full"_s;
    QTest::newRow("password refused") << u"postgresql://t:secret@h/c"_s << QString() << QString();
    QTest::newRow("other scheme") << u"mysql://t@h/c"_s << QString() << QString();
    QTest::newRow("no database") << u"postgresql://t@h/"_s << QString() << QString();
    QTest::newRow("no host") << u"postgresql:///c"_s << QString() << QString();
    QTest::newRow("unknown option") << u"postgresql://t@h/c?options=-c%20x"_s << QString() << QString();
    QTest::newRow("option smuggling another")
        << u"postgresql://t@h/c?sslmode=disable;host=evil"_s << QString() << QString();
}

void StoreTest::targetFromUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, described);
    QFETCH(QString, options);
    QString problem;
    const std::optional<DatabaseTarget> target = DatabaseTarget::fromUrl(url, &problem);
    if (described.isEmpty()) {
        QVERIFY(!target);
        QVERIFY(problem.startsWith(u"--database"_s));
        QVERIFY(!problem.contains(u"secret"_s));
        return;
    }
    QVERIFY2(target, qPrintable(problem));
    QVERIFY(target->isPostgres());
    QCOMPARE(target->describe(), described);
    QCOMPARE(target->connectOptions, options);
}

void StoreTest::dateArithmetic_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("end");
    QTest::newRow("within the hour") << u"2026-03-10 10:00"_s << 30 << u"2026-03-10 10:30:00"_s;
    QTest::newRow("past midnight") << u"2026-03-10 23:40"_s << 45 << u"2026-03-11 00:25:00"_s;
    QTest::newRow("leap day") << u"2028-02-28 23:00"_s << 120 << u"2028-02-29 01:00:00"_s;
    QTest::newRow("with seconds") << u"2026-12-31 23:59:00"_s << 1 << u"2027-01-01 00:00:00"_s;
}

void StoreTest::dateArithmetic()
{
    QFETCH(QString, start);
    QFETCH(int, minutes);
    QFETCH(QString, end);
    const SqlDialect& dialect = m_db->dialect();
    QCOMPARE(
        m_db->scalar(u"SELECT "_s + dialect.addMinutes(u"CAST(? AS TEXT)"_s, u"CAST(? AS INTEGER)"_s), {start, minutes})
            .toString(),
        end);
    QCOMPARE(
        m_db->scalar(u"SELECT "_s + dialect.minutesBetween(u"CAST(? AS TEXT)"_s, u"CAST(? AS TEXT)"_s), {start, end})
            .toInt(),
        minutes);
}

qint64 StoreTest::addDoctor() const
{
    return m_db->insert(
        u"INSERT INTO doctors(account, password_salt, password_iterations, password_hash, name, "
        u"created_at) VALUES (?, ?, 1, ?, ?, ?)"_s,
        {u"d%1"_s.arg(++m_doctors), QByteArray("s"), QByteArray("h"), u"医生"_s, u"2026-03-10 10:00:00"_s});
}

QString StoreTest::lastSeen() const
{
    return m_db->scalar(u"SELECT MAX(last_seen_at) FROM sessions"_s).toString();
}

void StoreTest::lastSeenWrittenOncePerMinute()
{
    const qint64 doctor = addDoctor();
    const Clock at(Clock::parse(u"2026-03-10 10:00:00"_s));
    const QByteArray token = Sessions(*m_db, at).create(doctor);

    QCOMPARE(Sessions(*m_db, Clock(Clock::parse(u"2026-03-10 10:00:59"_s))).doctorFor(token), doctor);
    QCOMPARE(lastSeen(), u"2026-03-10 10:00:00"_s); // within the minute: no write
    QCOMPARE(Sessions(*m_db, Clock(Clock::parse(u"2026-03-10 10:01:01"_s))).doctorFor(token), doctor);
    QCOMPARE(lastSeen(), u"2026-03-10 10:01:01"_s);
    // Thirty days after the last time seen, the session is gone.
    QCOMPARE(Sessions(*m_db, Clock(Clock::parse(u"2026-04-10 10:01:02"_s))).doctorFor(token), std::nullopt);
}

void StoreTest::failedLastSeenWriteKeepsTheRead()
{
    const qint64 doctor = addDoctor();
    const QByteArray token = Sessions(*m_db, Clock(Clock::parse(u"2026-03-10 10:00:00"_s))).create(doctor);
    // A store that refuses the write (read-only, full disk) is stood in for by a trigger.
    if (m_db->dialect().isPostgres()) {
        m_db->execute(u"CREATE FUNCTION refuse_write() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'read-only'; END "
                      u"$$ LANGUAGE plpgsql"_s);
        m_db->execute(
            u"CREATE TRIGGER refuse BEFORE UPDATE ON sessions FOR EACH ROW EXECUTE FUNCTION refuse_write()"_s);
    } else {
        m_db->execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON sessions BEGIN SELECT RAISE(ABORT, 'read-only'); END"_s);
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->run(u"UPDATE sessions SET last_seen_at = ''"_s));
    QCOMPARE(Sessions(*m_db, Clock(Clock::parse(u"2026-03-10 11:00:00"_s))).doctorFor(token), doctor);
    QCOMPARE(lastSeen(), u"2026-03-10 10:00:00"_s);
}

void StoreTest::sameStatementNested()
{
    for (int i = 0; i < 5; ++i)
        addDoctor();
    const QString sql = u"SELECT id FROM doctors ORDER BY id"_s;
    QSqlQuery outer = m_db->run(sql);
    int outerRows = 0;
    while (outer.next()) {
        ++outerRows;
        QSqlQuery inner = m_db->run(sql);
        int innerRows = 0;
        while (inner.next())
            ++innerRows;
        QCOMPARE(innerRows, 5);
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM doctors WHERE id <= ?"_s, {outer.value(0)}).toInt(), outerRows);
    }
    QCOMPARE(outerRows, 5);
}

void StoreTest::threadsWriteTogether()
{
    constexpr int Threads = 6;
    constexpr int Rows = 25;
    const qint64 doctor = addDoctor();
    std::atomic<int> failures = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back(QThread::create([&, t] {
            for (int i = 0; i < Rows; ++i) {
                try {
                    m_db->transaction([&] {
                        // Check, then write: true only while the write lock is held throughout.
                        const int before = m_db->scalar(u"SELECT COUNT(*) FROM word_library"_s).toInt();
                        m_db->insert(u"INSERT INTO word_library(doctor_id, title, content, created_at) "
                                     u"VALUES (?, ?, ?, ?)"_s,
                                     {doctor, u"t%1"_s.arg(t), QString::number(before), u"2026-03-10 10:00:00"_s});
                    });
                } catch (const DatabaseError& error) {
                    qWarning("%s", error.what());
                    ++failures;
                }
            }
        }));
        threads.back()->start();
    }
    for (const auto& thread : threads)
        QVERIFY(thread->wait(60000));
    QCOMPARE(failures.load(), 0);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM word_library"_s).toInt(), Threads * Rows);
    // Every count seen under the lock is a different one: no two writers overlapped.
    QCOMPARE(m_db->scalar(u"SELECT COUNT(DISTINCT content) FROM word_library"_s).toInt(), Threads * Rows);
}

void StoreTest::writerWaitsForAnotherConnectionsLock()
{
    if (m_db->dialect().isPostgres())
        QSKIP("SQLite's file lock: PostgreSQL writers wait in the server");
    const qint64 doctor = addDoctor();
    QString error;
    // Another process, as far as SQLite can tell: a connection of its own.
    const std::unique_ptr<Database> other = Database::open(m_db->target(), &error);
    QVERIFY2(other, qPrintable(error));
    // Times on one clock, from the test's thread and the writer's.
    QElapsedTimer clock;
    clock.start();
    struct Write {
        std::atomic<bool> started{false};
        qint64 startedAt = 0;
        qint64 endedAt = 0;
        bool failed = false;
    };
    const auto writeFromAnotherThread = [&](Write* write) {
        return std::unique_ptr<QThread>(QThread::create([&, write] {
            write->startedAt = clock.elapsed();
            write->started = true;
            try {
                m_db->insert(u"INSERT INTO word_library(doctor_id, title, content, created_at) VALUES (?, ?, ?, ?)"_s,
                             {doctor, u"t"_s, u"c"_s, u"2026-03-10 10:00:00"_s});
            } catch (const DatabaseError&) {
                write->failed = true;
            }
            write->endedAt = clock.elapsed();
        }));
    };

    // Held briefly: the write waits for the lock and goes in soon after it is let go.
    Write brief;
    other->execute(u"BEGIN IMMEDIATE"_s);
    std::unique_ptr<QThread> writer = writeFromAnotherThread(&brief);
    writer->start();
    QTRY_VERIFY(brief.started);
    QThread::msleep(300); // the lock stays held while the write tries
    const qint64 committedAt = clock.elapsed();
    other->execute(u"COMMIT"_s);
    QVERIFY(writer->wait(10000));
    QVERIFY(!brief.failed);
    const qint64 afterCommit = brief.endedAt - committedAt;
    QVERIFY2(afterCommit >= 0 && afterCommit < 1500, qPrintable(QString::number(afterCommit)));

    // Held for good: the write gives up after the limit instead of hanging.
    Write forGood;
    other->execute(u"BEGIN IMMEDIATE"_s);
    writer = writeFromAnotherThread(&forGood);
    writer->start();
    QVERIFY(writer->wait(20000));
    other->execute(u"ROLLBACK"_s);
    QVERIFY(forGood.failed);
    const qint64 waited = forGood.endedAt - forGood.startedAt;
    QVERIFY2(waited >= 4500 && waited < 10000, qPrintable(QString::number(waited)));
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM word_library"_s).toInt(), 1);
}

void StoreTest::lostConnectionReopened()
{
    if (!m_db->dialect().isPostgres())
        QSKIP("a database server that ends connections is PostgreSQL's case");
    const QVariant backend = m_db->scalar(u"SELECT pg_backend_pid()"_s);
    {
        // As a server restart or an administrator would: from another connection.
        QString error;
        const std::unique_ptr<Database> other = Database::open(m_db->target(), &error);
        QVERIFY2(other, qPrintable(error));
        QVERIFY(other->scalar(u"SELECT pg_terminate_backend(?)"_s, {backend}).toBool());
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->scalar(u"SELECT COUNT(*) FROM doctors"_s));
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM doctors"_s).toInt(), 0);
    QVERIFY(m_db->scalar(u"SELECT pg_backend_pid()"_s) != backend);
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    StoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store.moc"
