// Building blocks of the server that decide on their own: password hashing, the
// strict form decoder, upload checks, signed page tickets, HTML escaping and the
// client address behind a proxy.
#include "FieldNames.h"
#include "TestMedia.h"
#include "core/CheckQueue.h"
#include "core/Clock.h"
#include "core/DataDirectory.h"
#include "core/Database.h"
#include "core/DatabaseError.h"
#include "core/DoctorAccounts.h"
#include "core/LogText.h"
#include "core/LoginThrottle.h"
#include "core/Migrations.h"
#include "core/PageTickets.h"
#include "core/PasswordHasher.h"
#include "core/PasswordHelper.h"
#include "core/PasswordPool.h"
#include "core/Refusal.h"
#include "core/Settings.h"
#include "http/ClientAddress.h"
#include "http/ConnectionLedger.h"
#include "http/FormCodec.h"
#include "http/RequestHead.h"
#include "http/StraightSocket.h"
#include "media/MediaCheck.h"
#include "media/MediaStore.h"
#include "pages/HtmlPage.h"
#include "scripts/FieldRefusals.h"
#include "scripts/ScriptContract.h"
#include "scripts/ScriptTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <csignal>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

// Exercises the server's self-contained parts through Qt Test, which runs the private slots of one
// test object in declared order and repeats a slot for the rows of its _data partner. The password
// tests climb from hashing itself, through the helper's wire format, to a pool with real child
// processes; the queue, ledger and parser tests work on plain objects. Tests that need storage
// open a fresh database in a temporary directory, so no state passes between them. Login delays
// and ticket expiry are driven by Clock values handed in, without sleeping. Declaring FieldRule as
// a metatype lets it travel in a data column.
Q_DECLARE_METATYPE(FieldRule)

class UnitsTest : public QObject {
    Q_OBJECT

private slots:
    void legacyHash_data();
    void legacyHash();
    void argon2idHash();
    void passwordHelperAnswers_data();
    void passwordHelperAnswers();
    void passwordPoolRestartsItsHelper();
    void passwordPoolWithoutHelper();
    void passwordPoolSurvivesAHelperThatAnswersNonsense_data();
    void passwordPoolSurvivesAHelperThatAnswersNonsense();
    void checkQueueOrder_data();
    void checkQueueOrder();
    void checkQueueBound();
    void passwordPoolTakesTurnsByAddress();
    void passwordPoolRefusesWhenFull();
    void logTextEscapesControls_data();
    void logTextEscapesControls();
    void formDecode_data();
    void formDecode();
    void formRefusal_data();
    void formRefusal();
    void fieldRefusalsNameNoField_data();
    void fieldRefusalsNameNoField();
    void textLimitRefusal();
    void jpegCheck_data();
    void jpegCheck();
    void mp3Check_data();
    void mp3Check();
    void pageTickets();
    void htmlEscape();
    void resetRemovesDatabaseAndMedia();
    void orphanedMediaFilesAreSwept();
    void failedStoreLeavesNoFile();
    void throttleDelaysGrowAndRunOut();
    void throttleCountsChecksUnderWay();
    void requestHead_data();
    void requestHead();
    void clientAddress_data();
    void clientAddress();
    void connectionLedgerShares();
    void connectionLedgerEvictsOldestIdle();
    void straightSocketKeepsOrder_data();
    void straightSocketKeepsOrder();
};

// The last three rows differ from the first in one input of the derivation. An iteration count of
// 4095 instead of 4096 yields a different key, so even the right password fails, and a count of 0
// must come back as a plain mismatch.
void UnitsTest::legacyHash_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<bool>("matches");
    QTest::newRow("right password") << u"password"_s << 4096 << true;
    QTest::newRow("wrong password") << u"Password"_s << 4096 << false;
    QTest::newRow("other iteration count") << u"password"_s << 4095 << false;
    QTest::newRow("no iterations") << u"password"_s << 0 << false;
}

// The record's first field, the Argon2id text, is empty, so verify() has to derive the key from
// the salt and count and compare it with the last field. needsRehash() sees the record without the
// password, so it must hold in the rows that do not match as well.
void UnitsTest::legacyHash()
{
    QFETCH(QString, password);
    QFETCH(int, iterations);
    QFETCH(bool, matches);
    // An account stored before Argon2id: PBKDF2-HMAC-SHA256 ("password", "salt", 4096
    // iterations is a published test vector).
    const PasswordHasher::Stored stored{
        {},
        "salt",
        iterations,
        QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a")};
    QCOMPARE(PasswordHasher::verify(password, stored), matches);
    QVERIFY(PasswordHasher::needsRehash(stored));
}

// Hashes one password twice and checks that the texts differ, yet the first still verifies: the
// salt is random and has to be read back out of the text itself, since the other fields of the
// record stay empty.
void UnitsTest::argon2idHash()
{
    const QByteArray first = PasswordHasher::hash(u"密码 secret"_s);
    const QByteArray second = PasswordHasher::hash(u"密码 secret"_s);
    QVERIFY(first.startsWith("$argon2id$"));
    QVERIFY(first != second); // fresh salt per hash
    // In order, the fields are the Argon2id text, then the older scheme's salt, iteration count
    // and key. A current record fills the first alone, which is also what keeps needsRehash()
    // false.
    const PasswordHasher::Stored stored{first, {}, 0, {}};
    QVERIFY(PasswordHasher::verify(u"密码 secret"_s, stored));
    QVERIFY(!PasswordHasher::verify(u"密码 Secret"_s, stored));
    QVERIFY(!PasswordHasher::verify(u""_s, stored));
    QVERIFY(!PasswordHasher::needsRehash(stored));
    // A text that lost its last two characters, as from a damaged row, counts as a mismatch even
    // for the right password.
    QVERIFY(!PasswordHasher::verify(u"密码 secret"_s, {first.chopped(2), {}, 0, {}}));
}

namespace {

// Without a stored record the request stands for an unknown name, and an empty replacement means a
// plain check with no password change. The reply must carry the id 77 back, since that is how an
// answer is matched to its question.
PasswordWire::Request verifyRequest(const QString& password, std::optional<PasswordHasher::Stored> stored,
                                    const QString& replacement = {})
{
    PasswordWire::Request request;
    request.id = 77;
    request.kind = PasswordWire::Request::Kind::Verify;
    request.password = password;
    request.stored = std::move(stored);
    request.replacement = replacement;
    return request;
}

// The helper process's children of this process, from /proc.
QList<int> childProcesses()
{
    // The kernel keeps a list of children per thread, under the thread that started them, so the
    // lists of this process's threads are joined. Looking at the main thread alone could miss a
    // helper started by another one.
    QList<int> pids;
    for (const QString& task : QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(u"/proc/self/task/%1/children"_s.arg(task));
        // A thread may end between the listing and this open; its file is then gone and adds
        // nothing. The list ends in a space, and the empty piece after it converts to 0, which the
        // test below drops.
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray& pid : children.readAll().split(' '))
                if (pid.toInt() > 0)
                    pids.append(pid.toInt());
    }
    return pids;
}

// A store of the current schema in `dir`; null (with a warning) when it cannot be opened.
std::unique_ptr<Database> migratedStore(const QTemporaryDir& dir)
{
    // The database file lives inside the directory, so the caller must keep the directory for as
    // long as the returned store is open.
    QString error;
    std::unique_ptr<Database> db = Database::open(dir.filePath(u"t.db"_s), &error);
    if (!db) {
        qWarning("cannot open a store: %s", qPrintable(error));
        return nullptr;
    }
    // A new file has no tables yet; the tests insert into and select from tables that exist after
    // this call.
    Migrations::apply(*db);
    return db;
}

// A media store on a migrated store of its own, in a temporary directory.
struct MediaScene {
    // Members are built in this order and destroyed in reverse: the store goes first, then the
    // database closes, and the directory is deleted last. Reordering them would build the store
    // from members that do not exist yet.
    QTemporaryDir dir;
    std::unique_ptr<Database> db = migratedStore(dir);
    Clock clock{Clock::parse(u"2026-03-10 10:00:00"_s)};
    QString directory = dir.filePath(u"media"_s);
    // Null when the database could not be opened, so a test has to check db before it dereferences
    // the store.
    std::unique_ptr<MediaStore> store = db ? std::make_unique<MediaStore>(*db, clock, directory) : nullptr;
};

// "address/account" as the check queue's requester.
CheckQueue::Requester requester(const QString& text)
{
    // Splits at the first slash: "a/x" gives address "a" and account "x". Text without a slash
    // would give an empty account.
    return {text.section(u'/', 0, 0), text.section(u'/', 1)};
}

// A helper that reads nothing and never answers: a check sent to it stays under way.
bool writeDeafHelper(const QTemporaryDir& dir, QString* program)
{
    QFile script(dir.filePath(u"deaf.sh"_s));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // With exec the shell turns into sleep under the same process id, so killing the helper ends
    // the sleep too and leaves no grandchild behind.
    script.write("#!/bin/sh\nexec sleep 60\n");
    // Closing writes out QFile's buffer and drops the write handle; Linux refuses to execute a
    // file that is still open for writing.
    script.close();
    *program = script.fileName();
    // Execute permission alone is not enough for a script, because the shell has to read it as
    // well.
    return script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
}

// Waits up to 20 seconds and tells whether the future ended, by a result or by an exception. A
// caller checks this before result(), which would otherwise block without a limit.
template <typename T> bool finishes(QFuture<T>& future)
{
    QElapsedTimer timer;
    timer.start();
    // Polling with qWait() keeps this thread's event loop running, which waitForFinished() would
    // block, so work that is delivered through the loop can go on.
    while (!future.isFinished() && timer.elapsed() < 20000)
        QTest::qWait(10);
    return future.isFinished();
}

} // namespace

// The rows cover the two reasons for a new hash: a matching record of the older scheme, and a
// requested replacement. In both cases the old password has to match first; otherwise the reply
// holds no hash.
void UnitsTest::passwordHelperAnswers_data()
{
    QTest::addColumn<PasswordWire::Request>("request");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("newHashOf"); // the password a fresh hash must verify; empty: no hash
    // Hashed once here and shared by the rows. As a current record it needs no renewal, so a plain
    // match against it must leave the new hash empty.
    const PasswordHasher::Stored current{PasswordHasher::hash(u"right"_s), {}, 0, {}};
    const PasswordHasher::Stored legacy{
        {}, "salt", 4096, QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a")};
    QTest::newRow("right password") << verifyRequest(u"right"_s, current) << true << QString();
    QTest::newRow("wrong password") << verifyRequest(u"wrong"_s, current) << false << QString();
    // No record at all is an ordinary mismatch, not a failed reply; the test checks both flags.
    QTest::newRow("unknown name") << verifyRequest(u"right"_s, std::nullopt) << false << QString();
    QTest::newRow("earlier hash, rehashed") << verifyRequest(u"password"_s, legacy) << true << u"password"_s;
    QTest::newRow("earlier hash, wrong") << verifyRequest(u"Password"_s, legacy) << false << QString();
    // The old password "right" matches and "new one" is to replace it, so the returned hash must
    // verify "new one".
    QTest::newRow("password changed") << verifyRequest(u"right"_s, current, u"new one"_s) << true << u"new one"_s;
    QTest::newRow("change with a wrong password")
        << verifyRequest(u"wrong"_s, current, u"new one"_s) << false << QString();
    // A request to hash compares nothing, so matches stays false although the reply succeeds and
    // carries a hash.
    PasswordWire::Request hash;
    hash.kind = PasswordWire::Request::Kind::Hash;
    hash.id = 78;
    hash.password = u"密码 secret"_s;
    QTest::newRow("hash") << hash << false << u"密码 secret"_s;
}

// Runs the helper's answer function inside this process, without a child, but still encodes and
// decodes both messages. A field lost on the wire would therefore show up here as a wrong answer.
void UnitsTest::passwordHelperAnswers()
{
    QFETCH(PasswordWire::Request, request);
    QFETCH(bool, matches);
    QFETCH(QString, newHashOf);
    // Through the wire both ways, as between the server and its helper.
    const std::optional<PasswordWire::Request> received = PasswordWire::Request::decode(request.encode());
    QVERIFY(received);
    const std::optional<PasswordWire::Reply> reply =
        PasswordWire::Reply::decode(PasswordHelper::answer(*received).encode());
    QVERIFY(reply);
    QCOMPARE(reply->id, request.id);
    QVERIFY(!reply->failed);
    QCOMPARE(reply->matches, matches);
    // Compares presence first: an unexpected hash fails the row just as a missing one does. The
    // hash itself cannot be compared, since its salt is new each time.
    QCOMPARE(reply->hash.isEmpty(), newHashOf.isEmpty());
    if (!newHashOf.isEmpty())
        QVERIFY(PasswordHasher::verify(newHashOf, {reply->hash, {}, 0, {}}));
    // A message three bytes short must be rejected as a whole instead of being read with its last
    // field cut.
    QVERIFY(!PasswordWire::Request::decode(request.encode().chopped(3)));
}

// Kills the helper between two requests and expects the pool to carry on by itself, without the
// caller noticing more than a new child process.
void UnitsTest::passwordPoolRestartsItsHelper()
{
    // The pool may run two checks at once, yet a single child is expected below: the parallel
    // checks share one helper.
    PasswordPool pool(QString::fromUtf8(TSR_SERVER_BINARY), 2);
    QFuture<QByteArray> hashed = pool.hash({}, u"secret"_s);
    QVERIFY(finishes(hashed));
    const PasswordHasher::Stored stored{hashed.result(), {}, 0, {}};
    QVERIFY(PasswordHasher::verify(u"secret"_s, stored));

    // Taken after a finished request, when the helper must be up. The size check also keeps
    // first() from running on an empty list.
    const QList<int> helpers = childProcesses();
    QCOMPARE(helpers.size(), 1);
    QCOMPARE(::kill(helpers.first(), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 10000); // reaped by the pool

    // The next check starts a new helper.
    QFuture<PasswordPool::Check> check = pool.verify({}, u"secret"_s, stored);
    QVERIFY(finishes(check));
    QVERIFY(check.result().matches);
    // The record is current and no replacement was asked for, so a match brings no new hash.
    QVERIFY(check.result().newHash.isEmpty());
    // Again exactly one child. The wait above saw the list empty, so this one cannot be the killed
    // helper.
    QCOMPARE(childProcesses().size(), 1);
}

// The program starts but exits without reading or answering, so the pool has to notice the end of
// the process and fail the request it still owes.
void UnitsTest::passwordPoolWithoutHelper()
{
    // A helper that ends at once: the check fails instead of waiting for ever.
    PasswordPool pool(u"/bin/true"_s, 1);
    QFuture<PasswordPool::Check> check = pool.verify({}, u"secret"_s, std::nullopt);
    QVERIFY(finishes(check));
    // The future holds the exception and result() rethrows it here. A failed helper is thus told
    // apart from a wrong password, which would be a result with matches false.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, check.result());
}

// The backslashes are doubled so that the octal escapes reach the script unchanged and the shell's
// printf turns them into bytes.
void UnitsTest::passwordPoolSurvivesAHelperThatAnswersNonsense_data()
{
    QTest::addColumn<QByteArray>("reply"); // printf's format, written to the pool's socket
    // Read as a length, these four bytes announce about two gigabytes. The pool must give up on
    // the frame at once instead of waiting for that much data.
    QTest::newRow("oversized frame") << QByteArray("\\377\\377\\377\\177");
    // A length of 4, lowest byte first, followed by exactly four bytes: the frame is complete, but
    // its content is no reply.
    QTest::newRow("frame that decodes to nothing") << QByteArray("\\004\\000\\000\\000abcd");
}

// After nonsense the stream cannot be trusted to line up again, so the request fails and the
// helper has to be replaced. This one does not leave by itself, so the pool must end it.
void UnitsTest::passwordPoolSurvivesAHelperThatAnswersNonsense()
{
    QFETCH(QByteArray, reply);
    // A helper that answers nonsense and then keeps running, deaf to its input's end.
    QTemporaryDir dir;
    QFile script(dir.filePath(u"helper.sh"_s));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The helper answers on descriptor 3, where the pool has put its socket. The reply is sent
    // unasked, before any request is read.
    script.write("#!/bin/sh\nprintf '" + reply + "' >&3\nexec sleep 60\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::ExeOwner));

    QElapsedTimer timer;
    timer.start();
    {
        // The inner scope destroys the pool before the clock is read, so the time includes its
        // shutdown and not just the two checks.
        PasswordPool pool(script.fileName(), 1);
        for (int i = 0; i < 2; ++i) { // the second check must not wait for the first helper's reaping
            QFuture<PasswordPool::Check> check = pool.verify({}, u"secret"_s, std::nullopt);
            QVERIFY(finishes(check));
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, check.result());
        }
    }
    // The script would sleep for 60 seconds, so staying below 15 proves that neither the second
    // check nor the destructor waited for it to end.
    QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
    // No child may remain, not even a dead one: a process that has ended stays in the kernel's
    // list until its parent collects it.
    QTRY_VERIFY_WITH_TIMEOUT(childProcesses().isEmpty(), 5000);
}

// Checks are numbered from 1 across the waves of a row, so in the second wave of a row that began
// with two checks the numbering goes on at 3.
void UnitsTest::checkQueueOrder_data()
{
    QTest::addColumn<int>("parallel");
    // Waves of checks: each wave is queued whole, then run to its end (the oldest check
    // under way ends first) before the next wave.
    QTest::addColumn<QList<QStringList>>("waves");
    QTest::addColumn<QList<int>>("started"); // checks by their place among all, from 1
    // Address a asked three times, b and c once each. So 4 (b) and 5 (c) start before 1, 2 and 3,
    // although they came last.
    QTest::newRow("fewest asked for first, not by arrival")
        << 1 << QList<QStringList>{{u"a/x"_s, u"a/y"_s, u"a/z"_s, u"b/u"_s, u"c/v"_s}} << QList<int>{4, 5, 1, 2, 3};
    // After one check each, both addresses queue two more: a has 3 and 4, b has 5 and 6. They
    // alternate as 3, 5, 4, 6 instead of a going through first.
    QTest::newRow("turns by address") << 1
                                      << QList<QStringList>{{u"a/x"_s, u"b/y"_s},
                                                            {u"a/x"_s, u"a/x"_s, u"b/y"_s, u"b/y"_s}}
                                      << QList<int>{1, 2, 3, 5, 4, 6};
    // Check 8 arrives behind six guesses but its address asked for one check in this wave against
    // three each from a and b, so it starts first; then a and b take turns.
    QTest::newRow("a doctor who signed in before goes before the many guesses")
        << 1
        << QList<QStringList>{{u"c/doctor"_s},
                              {u"a/x"_s, u"a/x"_s, u"a/x"_s, u"b/y"_s, u"b/y"_s, u"b/y"_s, u"c/doctor"_s}}
        << QList<int>{1, 8, 2, 5, 3, 6, 4, 7};
    // In the second wave a, b and c ask once each. The tie goes to c, which had no check in the
    // first wave, so 5 starts before 3 and 4.
    QTest::newRow("an address that has not been checking goes first")
        << 1 << QList<QStringList>{{u"a/x"_s, u"b/y"_s}, {u"a/x"_s, u"b/y"_s, u"c/z"_s}} << QList<int>{1, 2, 5, 3, 4};
    // Two slots: 3 (b) starts first, then 1 (a). Check 2 is from a as well, so it stays behind
    // when 3 ends and starts after 1 has finished.
    QTest::newRow("one check per address under way")
        << 2 << QList<QStringList>{{u"a/x"_s, u"a/y"_s, u"b/z"_s}} << QList<int>{3, 1, 2};
    // Checks 1 and 2 come from different addresses but name the same account, so 2 is passed over
    // and 3 takes the second slot.
    QTest::newRow("one check per account under way")
        << 2 << QList<QStringList>{{u"a/doctor"_s, u"b/doctor"_s, u"c/other"_s}} << QList<int>{1, 3, 2};
}

// Plays the pool's part on a bare queue: add() takes a check in, start() hands out the next one
// that may run, and finish() frees its slot. The order of the ids from start() is the result.
void UnitsTest::checkQueueOrder()
{
    QFETCH(int, parallel);
    QFETCH(QList<QStringList>, waves);
    QFETCH(QList<int>, started);
    CheckQueue queue(parallel, CheckQueue::DefaultMaxWaiting);
    QList<int> order;
    quint64 next = 0;
    for (const QStringList& wave : waves) {
        for (const QString& check : wave)
            QCOMPARE(queue.add(++next, requester(check)), std::nullopt);
        QList<quint64> running;
        // The first round has nothing to finish and just fills the slots. Each later round ends
        // one check, the oldest, and fills up again, because one ending can release a check held
        // back by its address or account.
        do {
            if (!running.isEmpty())
                queue.finish(running.takeFirst());
            while (const std::optional<quint64> id = queue.start()) {
                order.append(int(*id));
                running.append(*id);
            }
            QVERIFY(running.size() <= parallel);
        } while (!running.isEmpty());
        // Nothing runs and nothing waits here, so a check that start() would keep back for good
        // fails the test instead of slipping by.
        QCOMPARE(queue.waiting(), 0);
    }
    QCOMPARE(order, started);
}

// One slot and room for three waiting. add() returns the id that has to go: nothing when there was
// room, the newcomer's own id when it is refused, or the id of a waiting check it displaces.
void UnitsTest::checkQueueBound()
{
    CheckQueue queue(1, 3);
    QCOMPARE(queue.add(1, requester(u"a/x"_s)), std::nullopt);
    QCOMPARE(queue.start(), std::optional<quint64>(1)); // a's turn, under way
    for (quint64 id = 2; id <= 4; ++id)
        QCOMPARE(queue.add(id, requester(u"a/x"_s)), std::nullopt);
    // Full: a newcomer that would go last is refused, one that goes earlier takes the
    // place of the last in line.
    QCOMPARE(queue.add(5, requester(u"a/x"_s)), std::optional<quint64>(5));
    // Address b has asked for less than a, so 6 goes ahead of a's checks and 4, the last in line,
    // drops out. In the same way 7 pushes out 3 and 8 pushes out 2, which leaves 6, 7 and 8.
    QCOMPARE(queue.add(6, requester(u"b/y"_s)), std::optional<quint64>(4));
    QCOMPARE(queue.add(7, requester(u"c/z"_s)), std::optional<quint64>(3));
    QCOMPARE(queue.add(8, requester(u"d/w"_s)), std::optional<quint64>(2));
    QCOMPARE(queue.add(9, requester(u"e/v"_s)), std::optional<quint64>(9));   // as b, c and d, who came first
    QCOMPARE(queue.add(10, requester(u"b/y"_s)), std::optional<quint64>(10)); // b asks twice: behind c and d
    QCOMPARE(queue.waiting(), 3);
    QCOMPARE(queue.start(), std::nullopt); // the one slot is taken
    // Ending check 1 frees the slot, but the next check does not begin until start() is called.
    queue.finish(1);
    // Not 6, although it came earlier: b's refused check 10 still counted as asking, which put b
    // behind c and d.
    QCOMPARE(queue.start(), std::optional<quint64>(7));
    queue.finish(7);
    QCOMPARE(queue.start(), std::optional<quint64>(8));
    // Drain empties the queue and returns the ids still waiting, so that the owner can settle
    // them. Check 8 is under way and therefore not among them.
    QCOMPARE(queue.drain(), std::vector<quint64>{6});
    QCOMPARE(queue.start(), std::nullopt);
}

// The same order as in the queue's tests, now through the pool with a real helper. One slot makes
// the order of the answers equal the order of the starts.
void UnitsTest::passwordPoolTakesTurnsByAddress()
{
    PasswordPool pool(QString::fromUtf8(TSR_SERVER_BINARY), 1);
    // The continuations may run on whichever thread completes a check, so the list they share is
    // guarded. It is read without the lock at the end, when the continuations are done.
    std::mutex mutex;
    QStringList answered;
    QList<QFuture<void>> checks;
    for (const QString& from : {u"a/x"_s, u"a/y"_s, u"a/z"_s, u"b/w"_s}) {
        // The future that is kept is the continuation's, not the check's, so waiting for it also
        // waits for the line that appends to the list.
        checks.append(pool.verify(requester(from), u"guess"_s, std::nullopt).then([&, from](PasswordPool::Check) {
            const std::lock_guard lock(mutex);
            answered.append(from);
        }));
    }
    for (QFuture<void>& check : checks)
        QVERIFY(finishes(check));
    // a/x finds the slot free and starts on arrival. Of the three left, b has asked once and a
    // more often, so b/w overtakes a/y and a/z.
    QCOMPARE(answered, (QStringList{u"a/x"_s, u"b/w"_s, u"a/y"_s, u"a/z"_s}));
}

// The helper never answers, so the check under way holds the one slot and the queue stays full
// while the test looks at it.
void UnitsTest::passwordPoolRefusesWhenFull()
{
    QTemporaryDir dir;
    QString deaf;
    QVERIFY(writeDeafHelper(dir, &deaf));
    QList<QFuture<PasswordPool::Check>> accepted;
    QFuture<PasswordPool::Check> refused, displaced;
    {
        PasswordPool pool(deaf, 1);
        // One round more than the limit, because the first check leaves the queue for the slot at
        // once. After the loop exactly DefaultMaxWaiting checks wait.
        for (int i = 0; i <= CheckQueue::DefaultMaxWaiting; ++i) // one under way, the rest waiting
            accepted.append(pool.verify(requester(u"a/x"_s), u"guess"_s, std::nullopt));
        refused = pool.verify(requester(u"a/x"_s), u"guess"_s, std::nullopt);
        QVERIFY(refused.isFinished());
        QVERIFY(!accepted.last().isFinished());
        // A doctor from an address that has not been checking still gets in.
        const QFuture<PasswordPool::Check> doctor = pool.verify(requester(u"b/doctor"_s), u"pass"_s, std::nullopt);
        QVERIFY(!doctor.isFinished());
        // The doctor's check took the place of the last in line. That future is ended at once, so
        // its caller is told now and not when the pool closes.
        displaced = accepted.takeLast();
        QVERIFY(displaced.isFinished());
    }
    // Both ways of losing a place end in the same Refusal with the pool's Busy text, whether the
    // check was turned away or displaced later.
    for (QFuture<PasswordPool::Check>* check : {&refused, &displaced}) {
        try {
            check->result();
            QFAIL("a refused check has a result");
        } catch (const Refusal& refusal) {
            QCOMPARE(refusal.message(), PasswordPool::Busy.toString());
        }
    }
    for (QFuture<PasswordPool::Check>& check : accepted) // ended with the pool, one way or the other
        QVERIFY(check.isFinished());
}

// Control characters become a backslash, x and two hex digits, so one logged text stays on one
// line and cannot steer a terminal. Other characters, Chinese ones included, pass through as
// UTF-8.
void UnitsTest::logTextEscapesControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("logged");
    QTest::newRow("plain") << u"a=1&b=医生"_s << QByteArray("a=1&b=医生");
    QTest::newRow("new line") << u"a\r\nFAKE: line"_s << QByteArray("a\\x0d\\x0aFAKE: line");
    QTest::newRow("terminal colour") << u"\x1b[31mred"_s << QByteArray("\\x1b[31mred");
    // The length is given because the text contains a NUL, at which a plain string literal would
    // end: x, NUL, y and DEL make 4.
    QTest::newRow("nul and del") << QString::fromUtf8("x\0y\x7f", 4) << QByteArray("x\\x00y\\x7f");
    // The backslash is escaped too. Otherwise a typed \x0a would look in the log exactly like an
    // escaped line feed.
    QTest::newRow("backslash") << u"C:\\x0a"_s << QByteArray("C:\\x5cx0a");
}

void UnitsTest::logTextEscapesControls()
{
    QFETCH(QString, text);
    QTEST(LogText::escaped(text), "logged");
}

// Fields come out as a list in the order of the body, not as a map, because repeated names such as
// picturelist[] carry several values whose order counts.
void UnitsTest::formDecode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<FormFields>("expected");
    QTest::newRow("empty") << QByteArray() << FormFields{};
    QTest::newRow("order and repeats kept")
        << QByteArray("did=1&picturelist%5B%5D=7&picturelist%5B%5D=3")
        << FormFields{{u"did"_s, u"1"_s}, {u"picturelist[]"_s, u"7"_s}, {u"picturelist[]"_s, u"3"_s}};
    QTest::newRow("plus, percent and UTF-8")
        << QByteArray("text=a+b%2Bc%E5%8C%BB") << FormFields{{u"text"_s, u"a b+c医"_s}};
    // A name without an equals sign is kept as a field with an empty value, the same as one with
    // the sign and nothing after it.
    QTest::newRow("empty values") << QByteArray("uid=&did=2&flag")
                                  << FormFields{{u"uid"_s, {}}, {u"did"_s, u"2"_s}, {u"flag"_s, {}}};
    // Empty pieces between separators are skipped. They differ from "=value", which the refusal
    // rows below treat as an error.
    QTest::newRow("stray separators") << QByteArray("&a=1&&b=2&") << FormFields{{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}};
}

void UnitsTest::formDecode()
{
    QFETCH(QByteArray, body);
    QFETCH(FormFields, expected);
    QString error;
    const std::optional<FormFields> fields = FormCodec::decode(body, &error);
    QVERIFY2(fields, qPrintable(error));
    QCOMPARE(*fields, expected);
    // The round trip compares fields, not bytes, since different bodies can mean the same: "flag"
    // and "flag=" decode alike. Passing null shows that a caller may do without the error text.
    QCOMPARE(FormCodec::decode(FormCodec::encode(expected), nullptr).value(), expected);
}

// Bodies that a lenient decoder would repair or pass on. Here the whole form is refused, with a
// message naming the kind of problem.
void UnitsTest::formRefusal_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("problem");
    QTest::newRow("broken escape") << QByteArray("did=%zz") << u"十六进制"_s;
    QTest::newRow("cut escape") << QByteArray("did=1%2") << u"十六进制"_s;
    QTest::newRow("invalid UTF-8") << QByteArray("text=%FF%FE") << u"UTF-8"_s;
    QTest::newRow("NUL") << QByteArray("text=a%00b") << u"空字符"_s;
    QTest::newRow("no name") << QByteArray("=value") << u"缺少名称"_s;
}

void UnitsTest::formRefusal()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, problem);
    QString error;
    QVERIFY(!FormCodec::decode(body, &error));
    QVERIFY2(error.contains(problem), qPrintable(error));
}

// Builds the rows from the script table itself, so a field added to a contract is tested without
// touching this file, and fails until it has a word of its own.
void UnitsTest::fieldRefusalsNameNoField_data()
{
    QTest::addColumn<FieldRule>("rule");
    for (const ScriptContract& contract : ScriptTable::all()) {
        QList<FieldRule> rules = contract.query;
        for (const FieldShape& shape : contract.shapes)
            rules += shape.required + shape.optional;
        for (const FieldRule& rule : rules)
            QTest::addRow("%s %s", qPrintable(contract.script), qPrintable(rule.name)) << rule;
    }
}

// A refusal is read by the doctor in a toast: it calls the field by its word and
// shows no protocol name (nor any other Latin word) at all.
void UnitsTest::fieldRefusalsNameNoField()
{
    QFETCH(FieldRule, rule);
    // Comes first, because the checks below compare against the word and would mean little for a
    // name without an entry.
    QVERIFY2(FieldRefusals::knows(rule.name), qPrintable(rule.name));
    static const QRegularExpression latin(u"[A-Za-z]"_s);
    const QString word = FieldRefusals::word(rule.name);
    // The five wordings are built for each rule, even where a script would not use one, such as a
    // length refusal for an id, so a later change of the rule meets a tested text.
    const QStringList refusals{FieldRefusals::missing(rule), FieldRefusals::notAnId(rule),
                               FieldRefusals::notAnInteger(rule), FieldRefusals::tooLong(rule),
                               FieldRefusals::repeated(rule)};
    for (const QString& refusal : refusals) {
        QVERIFY2(refusal.contains(word), qPrintable(refusal));
        QVERIFY2(!refusal.contains(latin), qPrintable(refusal));
        QVERIFY2(FieldNames::in(refusal).isEmpty(), qPrintable(refusal));
    }
}

// Pins the complete sentence for one field. The number in it comes from the rule in the contract,
// so changing the limit there has to change this text too.
void UnitsTest::textLimitRefusal()
{
    const ScriptContract* contract = ScriptTable::find(u"add_message_text.php"_s);
    QVERIFY(contract);
    const FieldRule* text = contract->shapes.first().find(u"text"_s);
    QVERIFY(text);
    QCOMPARE(FieldRefusals::tooLong(*text), u"消息过长，最多 5000 个字"_s);
}

// The rows follow the possible refusals: nothing sent, another format, data that cannot be
// decoded, sides too long, too many pixels and too many bytes. The small valid picture is the base
// for several of them.
void UnitsTest::jpegCheck_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("problem"); // empty: accepted
    const QByteArray jpeg = TestMedia::jpeg();
    QTest::newRow("jpeg") << jpeg << QString();
    QTest::newRow("empty") << QByteArray() << u"没有收到"_s;
    QTest::newRow("png") << TestMedia::png() << u"只接受 JPEG"_s;
    QTest::newRow("magic only") << QByteArray("\xFF\xD8\xFF\xE0garbage-after-the-magic", 25) << u"无法解码"_s;
    QTest::newRow("truncated") << jpeg.left(40) << u"无法解码"_s;
    QTest::newRow("8001 px wide") << TestMedia::jpeg(8001, 8) << u"尺寸过大"_s;
    const QByteArray photo = TestMedia::jpeg(640, 480);
    QTest::newRow("cut in half") << photo.left(photo.size() / 2) << u"无法解码"_s;
    // A whole small file whose frame header claims far more pixels than it holds.
    auto claiming = [&jpeg](int width, int height) {
        QByteArray data = jpeg;
        // FF C0 marks the baseline frame header. After the marker come two bytes of length and one
        // of precision, so the height starts at offset 5 and the width at 7.
        const qsizetype frame = data.indexOf("\xFF\xC0");
        Q_ASSERT(frame > 0);
        // Both sizes are stored high byte first: 7999 is 0x1F3F and is written as 1F, then 3F.
        data[frame + 5] = char(height >> 8);
        data[frame + 6] = char(height & 0xFF);
        data[frame + 7] = char(width >> 8);
        data[frame + 8] = char(width & 0xFF);
        return data;
    };
    // Each side is shorter than the 8001 refused above, so the pixel count has to decide: 7999 x
    // 7999 is 63,984,001, over 50 million.
    QTest::newRow("claims 7999 x 7999") << claiming(7999, 7999) << u"不能超过 5000 万像素"_s;
    // Just over the limit: 7100 x 7100 is 50,410,000.
    QTest::newRow("claims 7100 x 7100") << claiming(7100, 7100) << u"不能超过 5000 万像素"_s;
    QByteArray huge = jpeg;
    // Zeros after a valid picture add bytes but no pixels, so the size limit alone can refuse this
    // row.
    huge.append(QByteArray(MediaCheck::MaxPictureBytes, '\0'));
    QTest::newRow("too large") << huge << u"过大"_s;
}

void UnitsTest::jpegCheck()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, problem);
    const QString answer = MediaCheck::jpeg(data);
    if (problem.isEmpty())
        QVERIFY2(answer.isEmpty(), qPrintable(answer));
    else
        QVERIFY2(answer.contains(problem), qPrintable(answer));
}

// An MP3 has no single signature at its start, so the rows probe how frames are recognised: a
// header must be valid and be followed by further headers at the distance it implies.
void UnitsTest::mp3Check_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("problem");
    const QByteArray mp3 = TestMedia::mp3();
    // The last four of the ten header bytes hold the tag's length, here 5. The first frame is then
    // expected at byte 15, right after the five filler bytes.
    QByteArray tagged("ID3\x04\x00\x00\x00\x00\x00\x05", 10);
    tagged += QByteArray(5, 'x') + mp3;
    QTest::newRow("mp3") << mp3 << QString();
    QTest::newRow("id3 tag then frame") << tagged << QString();
    QTest::newRow("empty") << QByteArray() << u"没有收到"_s;
    QTest::newRow("wav") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) << u"只接受 MP3"_s;
    // The tag's length of 2 is skipped correctly, but JUNK stands where a frame should begin. A
    // tag alone does not make an MP3.
    QTest::newRow("id3 without frame") << QByteArray("ID3\x04\x00\x00\x00\x00\x00\x02xxJUNK", 16) << u"只接受 MP3"_s;
    // The sync bits are set, but the two layer bits are 00, a value the format reserves.
    QTest::newRow("reserved layer") << QByteArray("\xFF\xE0\x90\x00", 4) << u"只接受 MP3"_s;
    // One valid MPEG-1 Layer III header (128 kbit/s, 44.1 kHz: 417 bytes) and no frames after it.
    const QByteArray header("\xFF\xFB\x90\x00", 4);
    QByteArray html = header + "<html><script>alert(1)</script></html>";
    // Padded to 2000 bytes so that there is data at offset 417, where the next header belongs. The
    // refusal then comes from the spaces found there, not from the file being short.
    html.append(QByteArray(2000 - html.size(), ' '));
    QTest::newRow("frame header then HTML") << html << u"只接受 MP3"_s;
    QByteArray misplaced;
    for (int i = 0; i < 8; ++i)
        misplaced += header + QByteArray(296, '\0'); // headers 300 bytes apart, not 417
    QTest::newRow("headers at the wrong distance") << misplaced << u"只接受 MP3"_s;
    QTest::newRow("cut after two frames") << mp3.first(400) << u"只接受 MP3"_s;
    QByteArray limit = mp3;
    // Filled up to exactly the limit, which is already too much: the limit is exclusive, and the
    // next row with one byte less passes. That row also shows that zeros after the last frame are
    // tolerated.
    limit.append(QByteArray(MediaCheck::Mp3LimitBytes - mp3.size(), '\0'));
    QTest::newRow("exactly 2 MiB") << limit << u"过大"_s;
    QTest::newRow("one byte under") << limit.chopped(1) << QString();
}

void UnitsTest::mp3Check()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, problem);
    const QString answer = MediaCheck::mp3(data);
    if (problem.isEmpty())
        QVERIFY2(answer.isEmpty(), qPrintable(answer));
    else
        QVERIFY2(answer.contains(problem), qPrintable(answer));
}

// A ticket ties a doctor's id to an expiry, the account's epoch and a signature. The test breaks
// one of these at a time and expects no doctor at all instead of an error.
void UnitsTest::pageTickets()
{
    QTemporaryDir dir;
    const std::unique_ptr<Database> db = migratedStore(dir);
    QVERIFY(db);
    const Settings settings(*db);
    const Clock now(Clock::parse(u"2026-03-10 10:00:00"_s));
    const Clock later(Clock::parse(u"2026-03-11 10:00:00"_s));
    // Doctor 8 has to exist too. The altered ticket below must fail for its signature, not because
    // its doctor is unknown.
    for (const qint64 doctor : {7, 8})
        db->run(u"INSERT INTO doctors(id, account, password_salt, password_iterations, password_hash, name, "
                u"created_at) VALUES (?, ?, '', 0, '', 'n', '2026-03-01 08:00:00')"_s,
                {doctor, u"doctor%1"_s.arg(doctor)});
    const PageTickets tickets(*db, settings, now);

    const QString ticket = tickets.issue(7);
    QCOMPARE(tickets.verify(ticket), std::optional<qint64>(7));
    QCOMPARE(PageTickets(*db, settings, later).verify(ticket), std::nullopt); // expired
    QString forged = ticket;
    // The ticket's text begins with the doctor's id, so replacing the first character turns 7 into
    // 8 and leaves the rest as it was.
    forged.replace(0, 1, u"8"_s); // another doctor, same signature
    QCOMPARE(tickets.verify(forged), std::nullopt);
    QCOMPARE(tickets.verify(u"7.9999999999.abc"_s), std::nullopt);
    // A password change raises the epoch: the tickets issued before end with it.
    DoctorAccounts(*db, now).setPassword(7, PasswordHasher::hash(u"another password"_s));
    QCOMPARE(tickets.verify(ticket), std::nullopt);
    // The new epoch ends old tickets without locking the doctor out: one issued after the change
    // is good again.
    QCOMPARE(tickets.verify(tickets.issue(7)), std::optional<qint64>(7));
}

// Covers the five characters with a meaning in markup. The ampersand of an entity just produced
// must not be escaped again, so "<" gives "&lt;" and not "&amp;lt;".
void UnitsTest::htmlEscape()
{
    QCOMPARE(HtmlPage::escape(u"<a href=\"x\">'&'</a>"_s), u"&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;"_s);
    // Both cells of a row are escaped by row() itself, so a caller passes plain text and must not
    // escape it beforehand.
    QVERIFY(!HtmlPage::row(u"<b>"_s, u"</td>"_s).contains(u"<b>"_s));
}

void UnitsTest::resetRemovesDatabaseAndMedia()
{
    QTemporaryDir dir;
    const DataDirectory data(dir.path());
    QString error;
    QVERIFY(data.prepare(&error));
    {
        // The inner scope closes the connection before reset() runs, so no open handle is left on
        // the file that is about to be deleted.
        const std::unique_ptr<Database> db = Database::open(data.databaseFile(), &error);
        QVERIFY2(db, qPrintable(error));
        Migrations::apply(*db);
    }
    // QFile creates files but no directories, so this open also shows that the media directory
    // exists by now.
    QFile media(QDir(data.mediaDirectory()).filePath(u"0123.jpg"_s));
    QVERIFY(media.open(QIODevice::WriteOnly));
    media.close();
    QFile unrelated(dir.filePath(u"notes.txt"_s));
    QVERIFY(unrelated.open(QIODevice::WriteOnly));
    unrelated.close();

    QVERIFY2(data.reset(&error), qPrintable(error));
    QVERIFY(!QFile::exists(data.databaseFile()));
    QVERIFY(!QFile::exists(media.fileName()));
    QVERIFY(QFile::exists(unrelated.fileName())); // only what the server owns goes
}

// Storing touches two places, a file on disk and a row in the database, and both have to agree
// after a failure. The first store succeeds, so the counts afterwards tell one good file from a
// leftover.
void UnitsTest::failedStoreLeavesNoFile()
{
    MediaScene scene;
    QVERIFY(scene.db);
    const std::unique_ptr<Database>& db = scene.db;
    const QString& directory = scene.directory;
    const MediaStore& store = *scene.store;
    // Reads the directory afresh on each call. Hidden files are included so that a half-written
    // file under a dotted name would be counted as well.
    auto files = [&] { return QDir(directory).entryList(QDir::Files | QDir::Hidden); };

    const qint64 stored = store.store(MediaStore::Kind::Jpeg, TestMedia::jpeg(), 0).id;
    QCOMPARE(files(), QStringList{db->scalar(u"SELECT file_name FROM media WHERE id = ?"_s, {stored}).toString()});
    // The database refuses the row, as on a full disk: the written data must go too.
    db->run(u"CREATE TRIGGER full_disk BEFORE INSERT ON media BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    // The database's error reaches the caller unchanged after the clean-up, so the failed upload
    // is not mistaken for a stored one.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, store.store(MediaStore::Kind::Mp3, TestMedia::mp3(0.3), 0));
    QCOMPARE(files().size(), 1);
    QCOMPARE(db->scalar(u"SELECT COUNT(*) FROM media"_s).toInt(), 1);
}

void UnitsTest::orphanedMediaFilesAreSwept()
{
    MediaScene scene;
    QVERIFY(scene.db);
    const std::unique_ptr<Database>& db = scene.db;
    const QString& directory = scene.directory;
    const MediaStore& store = *scene.store;
    const QString kept = db->scalar(u"SELECT file_name FROM media WHERE id = ?"_s,
                                    {store.store(MediaStore::Kind::Jpeg, TestMedia::jpeg(), 0).id})
                             .toString();
    // Two minutes back is beyond the 60 seconds given to removeOrphans() below, so files with this
    // time are old enough to go.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-120);
    auto place = [&](const QString& name, const QDateTime& modified) {
        QFile file(QDir(directory).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Written out before the time is set; otherwise the buffered byte would reach the disk on
        // closing and make the file look new again. A QVERIFY in this lambda leaves the lambda
        // alone, though the test still counts as failed.
        file.flush();
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    const QString hex(32, u'a');
    place(hex + u".jpg"_s, old);                                           // its row never committed
    place(QString(32, u'b') + u".mp3.Xy12ab"_s, old);                      // a save cut short
    place(QString(32, u'c') + u".jpg"_s, QDateTime::currentDateTimeUtc()); // another instance's upload
    place(u"notes.txt"_s, old);                                            // not the store's
    {
        QFile keptFile(QDir(directory).filePath(kept));
        // ReadWrite keeps the content, whereas WriteOnly would empty the file. The kept picture is
        // made as old as the orphans so that its database row, and not its age, is what saves it.
        QVERIFY(keptFile.open(QIODevice::ReadWrite));
        QVERIFY(keptFile.setFileTime(old, QFileDevice::FileModificationTime));
    }

    // The two are a's picture and b's partial save. A partial name counts as the store's own by
    // its 32 hex digits and extension, even with a suffix behind them.
    QCOMPARE(store.removeOrphans(std::chrono::seconds(60)), 2);
    QStringList left = QDir(directory).entryList(QDir::Files | QDir::Hidden);
    // Both lists are sorted the same way because the stored file's name is not known in advance,
    // and neither is its place among the others.
    left.sort();
    QStringList expected{kept, QString(32, u'c') + u".jpg"_s, u"notes.txt"_s};
    expected.sort();
    QCOMPARE(left, expected);
}

// The helpers build a new throttle for each call, so whatever it remembers has to come from the
// database. The name and address together form the pair that is slowed down.
void UnitsTest::throttleDelaysGrowAndRunOut()
{
    QTemporaryDir dir;
    const std::unique_ptr<Database> db = migratedStore(dir);
    QVERIFY(db);
    const QDateTime start = *Clock::parse(u"2026-03-10 10:00:00"_s);
    // Each call at a moment `seconds` after start, as separate requests would come.
    auto wait = [&](qint64 seconds, const QString& name, const QString& address) {
        const Clock clock(start.addSecs(seconds));
        return LoginThrottle(*db, clock).loginWait(name, address);
    };
    auto fail = [&](qint64 seconds, const QString& name, const QString& address) {
        const Clock clock(start.addSecs(seconds));
        LoginThrottle(*db, clock).recordFailure(name, address);
    };
    const QString name = u"doctor"_s;
    const QString guesser = u"10.0.0.2"_s;

    // The wait is asked before each failure is recorded, so the last round shows that one more
    // attempt is still free after FreeFailures - 1 failures.
    for (int i = 0; i < LoginThrottle::FreeFailures; ++i) {
        QCOMPARE(wait(0, name, guesser), 0);
        fail(0, name, guesser);
    }
    QCOMPARE(wait(0, name, guesser), 1);
    QCOMPARE(wait(1, name, guesser), 0); // the delay ran out
    fail(1, name, guesser);
    QCOMPARE(wait(1, name, guesser), 2); // and doubles with the next failure
    QCOMPARE(wait(1, name, u"10.0.0.3"_s), 0);
    QCOMPARE(wait(1, u"other"_s, guesser), 0);
    // Doubling twenty more times would give a delay of weeks; the cap holds it at MaxDelaySeconds.
    for (int i = 0; i < 20; ++i)
        fail(1, name, guesser);
    QCOMPARE(wait(1, name, guesser), LoginThrottle::MaxDelaySeconds);

    // Quiet for a day, the pair starts over.
    const qint64 nextDay = 1 + LoginThrottle::ForgetAfterSeconds;
    QCOMPARE(wait(nextDay, name, guesser), 0);
    // One failure after the quiet time costs nothing. Had the old count survived, this one would
    // bring the longest delay back.
    fail(nextDay, name, guesser);
    QCOMPARE(wait(nextDay, name, guesser), 0);

    // One address's failures across names fill its hour, which then runs out.
    const QString sprayer = u"10.0.0.4"_s;
    // A different name each time keeps each pair far below its own limit, so the wait that follows
    // can come from the address count alone.
    for (int i = 0; i < LoginThrottle::AddressFailuresPerHour; ++i)
        fail(nextDay + i, u"name%1"_s.arg(i), sprayer);
    // The hour runs from the address's first failure, at nextDay. Sixty seconds later 3540 are
    // left, which the refusal below words as 59 minutes.
    QCOMPARE(wait(nextDay + 60, u"any"_s, sprayer), 3600 - 60);
    QCOMPARE(wait(nextDay + 3600, u"any"_s, sprayer), 0);
    QCOMPARE(LoginThrottle::loginRefusal(3540), u"密码错误次数过多，请 59 分钟后再试"_s);
}

// loginWait() just looks, while reserveLogin() also takes a place when it returns 0. The place is
// given back by release(), recordFailure() or recordSuccess(). The blocks share one database, so
// they use other pairs or later moments to keep their counts apart.
void UnitsTest::throttleCountsChecksUnderWay()
{
    QTemporaryDir dir;
    const std::unique_ptr<Database> db = migratedStore(dir);
    QVERIFY(db);
    const QDateTime start = *Clock::parse(u"2026-03-10 10:00:00"_s);
    // Returns the clock on the heap so that a block can keep it alive for as long as the throttle
    // that was built with it.
    auto at = [&](qint64 seconds) { return std::make_unique<Clock>(start.addSecs(seconds)); };
    const QString name = u"doctor"_s, guesser = u"10.0.0.2"_s;

    // A burst: as many checks start as one after the other would get, no more.
    {
        const auto clock = at(0);
        const LoginThrottle throttle(*db, *clock);
        for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
            QCOMPARE(throttle.reserveLogin(name, guesser), 0);
        QCOMPARE(throttle.reserveLogin(name, guesser), 1);
        QCOMPARE(throttle.reserveLogin(name, u"10.0.0.3"_s), 0); // another address is not held up
        throttle.release(name, u"10.0.0.3"_s);
        // One check could not run: its place is free again.
        throttle.release(name, guesser);
        // Exactly the released place is taken again, so the pair is back at FreeFailures checks
        // under way.
        QCOMPARE(throttle.reserveLogin(name, guesser), 0);
        // Each outcome turns a reservation into a failure. The wait of 1 below shows that they are
        // not counted twice, as a longer delay would follow.
        for (int i = 0; i < LoginThrottle::FreeFailures; ++i)
            throttle.recordFailure(name, guesser);
        QCOMPARE(throttle.loginWait(name, guesser), 1); // as after five failures in a row
    }
    // A reservation whose outcome never came (a crash) stops counting.
    {
        const auto clock = at(10);
        const LoginThrottle throttle(*db, *clock);
        QCOMPARE(throttle.reserveLogin(u"other"_s, guesser), 0);
        for (int i = 1; i < LoginThrottle::FreeFailures; ++i)
            QCOMPARE(throttle.reserveLogin(u"other"_s, guesser), 0);
        QVERIFY(throttle.reserveLogin(u"other"_s, guesser) > 0);
    }
    // The temporary clock lives until the end of the whole statement, long enough for the throttle
    // that uses it. By this moment the reservations made at second 10 have lapsed.
    QCOMPARE(LoginThrottle(*db, *at(10 + LoginThrottle::ReservationSeconds)).reserveLogin(u"other"_s, guesser), 0);

    // A success ends its own reservation and clears the pair, not the others' reservations.
    {
        const auto clock = at(200);
        const LoginThrottle throttle(*db, *clock);
        const QString doctor = u"third"_s, desk = u"10.0.0.9"_s;
        QCOMPARE(throttle.reserveLogin(doctor, desk), 0);
        // Two checks of the same pair are under way, and the success below settles one of them.
        QCOMPARE(throttle.reserveLogin(doctor, desk), 0);
        throttle.recordSuccess(doctor, desk);
        // Starts at 1 because the other reservation must still count: with FreeFailures - 1 more
        // the pair is full, and the next one has to wait. If the success had cleared both, that
        // one would get in.
        for (int i = 1; i < LoginThrottle::FreeFailures; ++i)
            QCOMPARE(throttle.reserveLogin(doctor, desk), 0);
        QVERIFY(throttle.reserveLogin(doctor, desk) > 0);
    }

    // The address's hour: checks under way count with its failures.
    {
        const auto clock = at(300);
        const LoginThrottle throttle(*db, *clock);
        const QString sprayer = u"10.0.0.4"_s;
        for (int i = 0; i < LoginThrottle::AddressFailuresPerHour; ++i)
            QCOMPARE(throttle.reserveLogin(u"name%1"_s.arg(i), sprayer), 0);
        // The places are held by checks whose outcome is open, and one may come free soon, so the
        // wait is a second and not the rest of an hour.
        QCOMPARE(throttle.reserveLogin(u"one-more"_s, sprayer), 1);
        for (int i = 0; i < LoginThrottle::AddressFailuresPerHour; ++i)
            throttle.recordFailure(u"name%1"_s.arg(i), sprayer);
        // Now they are real failures, the first of them at this very moment, so the full 3600
        // seconds remain.
        QCOMPARE(throttle.reserveLogin(u"one-more"_s, sprayer), 3600);
    }
}

// The length counts the bytes up to and including the empty line, so that the caller knows where
// the body or the next request begins.
void UnitsTest::requestHead_data()
{
    using Status = RequestHead::Status;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Status>("status");
    QTest::addColumn<qint64>("length"); // of the head, when complete
    QTest::addColumn<qint64>("contentLength");
    QTest::addColumn<QByteArray>("rawQuery");
    // The query keeps its broken escape %G1 because the head does not decode it, and the fragment
    // after # is cut off. The twelve body bytes in the row below are not part of the length.
    const QByteArray form = "POST /quorina/doctor_login.php?a=%G1#x HTTP/1.1\r\nContent-Length: 12\r\n\r\n";
    QTest::newRow("form head, body follows")
        << form + "user=doctor&" << Status::Complete << qint64(form.size()) << qint64(12) << QByteArray("a=%G1");
    // 20 bytes of request line, 18 of the field and 1 for the empty line make 39. The GET behind
    // them belongs to the next request.
    QTest::newRow("bare line feeds") << QByteArray("GET /x?q=1 HTTP/1.0\ncontent-length: 0\n\nGET") << Status::Complete
                                     << qint64(39) << qint64(0) << QByteArray("q=1");
    // The two stray bytes are skipped but still counted: 2 + 16 + 2 = 20. Otherwise the caller
    // would cut the input two bytes early.
    QTest::newRow("stray CRLF before it")
        << QByteArray("\r\nGET / HTTP/1.1\r\n\r\n") << Status::Complete << qint64(20) << qint64(0) << QByteArray();
    QTest::newRow("same length twice") << QByteArray("PUT / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n")
                                       << Status::Complete << qint64(56) << qint64(5) << QByteArray();
    // 25 bytes are well below the limit of 128 passed by the test, so the rest may still come.
    QTest::newRow("not yet ended") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << Status::Incomplete << qint64(0)
                                   << qint64(0) << QByteArray();
    // With 219 bytes and no end in sight the limit is passed, so waiting for more would only let
    // the buffer grow.
    QTest::newRow("never ending") << QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(200, 'a') << Status::TooLarge
                                  << qint64(0) << qint64(0) << QByteArray();
    // Two different lengths leave the end of the body open to two readings, so the request is
    // refused, while the equal pair above is accepted.
    QTest::newRow("two lengths") << QByteArray("PUT / HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 9\r\n\r\n")
                                 << Status::Malformed << qint64(0) << qint64(0) << QByteArray();
    QTest::newRow("signed length") << QByteArray("PUT / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << Status::Malformed
                                   << qint64(0) << qint64(0) << QByteArray();
    QTest::newRow("not HTTP") << QByteArray("GARBAGE\r\n\r\n") << Status::Malformed << qint64(0) << qint64(0)
                              << QByteArray();
    QTest::newRow("field without colon") << QByteArray("GET / HTTP/1.1\r\nHost x\r\n\r\n") << Status::Malformed
                                         << qint64(0) << qint64(0) << QByteArray();
}

void UnitsTest::requestHead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(RequestHead::Status, status);
    QFETCH(qint64, length);
    QFETCH(qint64, contentLength);
    QFETCH(QByteArray, rawQuery);
    RequestHead head;
    qsizetype found = 0;
    QCOMPARE(RequestHead::parse(bytes, 128, &head, &found), status);
    // A head that is not complete has no length or fields to compare, so the status is the whole
    // result.
    if (status != RequestHead::Status::Complete)
        return;
    QCOMPARE(qint64(found), length);
    QCOMPARE(head.contentLength, contentLength);
    QCOMPARE(head.rawQuery(), rawQuery);
}

// Proxies append to the right of the header, so it is read from the right end, and only if the
// peer itself is a configured proxy.
void UnitsTest::clientAddress_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QByteArray>("forwardedFor");
    QTest::addColumn<QStringList>("trusted");
    QTest::addColumn<QString>("client");
    const QStringList proxy{u"127.0.0.1"_s};
    QTest::newRow("no proxy configured: the header is ignored")
        << u"127.0.0.1"_s << QByteArray("203.0.113.7") << QStringList() << u"127.0.0.1"_s;
    QTest::newRow("untrusted peer: the header is ignored")
        << u"198.51.100.2"_s << QByteArray("203.0.113.7") << proxy << u"198.51.100.2"_s;
    QTest::newRow("trusted proxy names the client")
        << u"127.0.0.1"_s << QByteArray("203.0.113.7") << proxy << u"203.0.113.7"_s;
    // The proxy added the last entry itself, while the two before it came with the request and can
    // say anything. Reading from the left would return 10.9.9.9.
    QTest::newRow("what the client forged on the left is ignored")
        << u"127.0.0.1"_s << QByteArray("10.9.9.9, 1.2.3.4 , 203.0.113.7") << proxy << u"203.0.113.7"_s;
    QTest::newRow("a chain of trusted proxies is looked through")
        << u"127.0.0.1"_s << QByteArray("203.0.113.7, 10.0.0.10") << QStringList{u"127.0.0.1"_s, u"10.0.0.10"_s}
        << u"203.0.113.7"_s;
    QTest::newRow("proxy without the header: the proxy") << u"127.0.0.1"_s << QByteArray() << proxy << u"127.0.0.1"_s;
    QTest::newRow("garbage hop: the proxy")
        << u"127.0.0.1"_s << QByteArray("203.0.113.7, <script>") << proxy << u"127.0.0.1"_s;
    QTest::newRow("IPv4 on a dual-stack socket")
        << u"::ffff:127.0.0.1"_s << QByteArray("::ffff:203.0.113.7") << proxy << u"203.0.113.7"_s;
    QTest::newRow("IPv6 client") << u"127.0.0.1"_s << QByteArray("2001:db8::5") << proxy << u"2001:db8::5"_s;
}

void UnitsTest::clientAddress()
{
    QFETCH(QString, peer);
    QFETCH(QByteArray, forwardedFor);
    QFETCH(QStringList, trusted);
    QFETCH(QString, client);
    QList<QHostAddress> proxies;
    for (const QString& address : trusted)
        proxies.append(QHostAddress(address));
    QCOMPARE(ClientAddress::of(QHostAddress(peer), forwardedFor, proxies), client);
}

void UnitsTest::connectionLedgerShares()
{
    using Admission = ConnectionLedger::Admission;
    // Room for 100 connections in all but two per address, so in this test it is the share of an
    // address that runs out.
    ConnectionLedger ledger(100, 2);
    quint64 a1 = 0, a2 = 0, a3 = 0, proxied = 0;
    QCOMPARE(ledger.admit(u"192.0.2.1"_s, &a1), Admission::Admitted);
    QCOMPARE(ledger.admit(u"192.0.2.1"_s, &a2), Admission::Admitted);
    QCOMPARE(ledger.admit(u"192.0.2.1"_s, &a3), Admission::AddressFull);
    QCOMPARE(ledger.admit(u"192.0.2.2"_s, &a3), Admission::Admitted);
    // Not known yet: counted in all, under no address, until its request names one.
    QCOMPARE(ledger.admit(QString(), &proxied), Admission::Admitted);
    QVERIFY(!ledger.assign(proxied, u"192.0.2.1"_s));
    QVERIFY(ledger.assign(proxied, u"192.0.2.3"_s));
    QVERIFY(ledger.assign(proxied, u"192.0.2.3"_s)); // the same client again holds one share, not two
    quint64 other = 0;
    QCOMPARE(ledger.admit(u"192.0.2.3"_s, &other), Admission::Admitted);
    QCOMPARE(ledger.admit(u"192.0.2.3"_s, &other), Admission::AddressFull);
    // Released once: a second release, or one after the connection moved on, frees nothing more.
    ledger.release(a1);
    ledger.release(a1);
    quint64 again = 0;
    // After the release a2 is the one left, so exactly one place is free. The refusal that follows
    // shows that the double release did not free two.
    QCOMPARE(ledger.admit(u"192.0.2.1"_s, &again), Admission::Admitted);
    QCOMPARE(ledger.admit(u"192.0.2.1"_s, &again), Admission::AddressFull);
    QVERIFY(ledger.assign(proxied, u"192.0.2.4"_s)); // its old client's share is given back
    QCOMPARE(ledger.admit(u"192.0.2.3"_s, &again), Admission::Admitted);
}

void UnitsTest::connectionLedgerEvictsOldestIdle()
{
    using Admission = ConnectionLedger::Admission;
    // Three places in all and ten per address, so here the total is what runs out.
    ConnectionLedger ledger(3, 10);
    QList<quint64> evicted;
    std::array<quint64, 3> ids{};
    for (quint64& id : ids)
        QCOMPARE(ledger.admit(u"192.0.2.1"_s, &id), Admission::Admitted);
    // The callback is how the ledger tells the owner to close an idle connection. It runs inside
    // admit(), so the list can be compared right after the call.
    const auto evictable = [&](quint64 id) { ledger.idle(id, [&evicted, id] { evicted.append(id); }); };
    // The idle order, 1, 0, 2, differs on purpose from the order of admission. Otherwise the test
    // could not tell the two rules apart.
    evictable(ids[1]);
    evictable(ids[0]);
    evictable(ids[2]);
    QVERIFY(ledger.busy(ids[2])); // a request came in: no longer idle
    quint64 newcomer = 0;
    QCOMPARE(ledger.admit(u"192.0.2.2"_s, &newcomer), Admission::Admitted);
    QCOMPARE(evicted, QList<quint64>{ids[1]}); // idle longest, not first admitted
    // A request may arrive just as its connection is evicted. The false return tells the owner to
    // drop it, since the place already belongs to the newcomer.
    QVERIFY(!ledger.busy(ids[1]));             // it learns it was evicted
    QCOMPARE(ledger.admit(u"192.0.2.2"_s, &newcomer), Admission::Admitted);
    QCOMPARE(evicted, (QList<quint64>{ids[1], ids[0]}));
    // Only busy ones are left: the next newcomer is refused and nobody else is evicted.
    QCOMPARE(ledger.admit(u"192.0.2.2"_s, &newcomer), Admission::ServerFull);
    QCOMPARE(evicted.size(), 2);
    // An evicted connection's own release later frees no second place.
    ledger.release(ids[1]);
    QCOMPARE(ledger.admit(u"192.0.2.2"_s, &newcomer), Admission::ServerFull);
    // This connection is still counted, unlike the evicted one, so its release does make room.
    ledger.release(ids[2]);
    QCOMPARE(ledger.admit(u"192.0.2.2"_s, &newcomer), Admission::Admitted);
}

void UnitsTest::straightSocketKeepsOrder_data()
{
    QTest::addColumn<bool>("straight");
    QTest::addColumn<int>("firstBytes");
    QTest::addColumn<bool>("firstWaits"); // some of the first write is in Qt's buffer after it

    // Written straight to the kernel, 40 bytes fit at once and leave nothing in Qt's buffer.
    QTest::newRow("straight, a frame") << true << 40 << false;
    // More than the kernel takes of a peer that is not reading: the rest is buffered,
    // and the next write queues behind it.
    QTest::newRow("straight, more than the kernel takes") << true << 8 * 1024 * 1024 << true;
    // Without the switch Qt holds even a small write back until the event loop runs or a flush, so
    // 40 bytes are still pending after write().
    QTest::newRow("not switched: Qt buffers") << false << 40 << true;
}

// Checks that two writes arrive in the order they were made, also when the first is partly in the
// kernel and partly in Qt's buffer. In that state a direct second write would land in the middle
// of the first.
void UnitsTest::straightSocketKeepsOrder()
{
    QFETCH(bool, straight);
    QFETCH(int, firstBytes);
    QFETCH(bool, firstWaits);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    StraightSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(socket.waitForConnected(5000));
    QVERIFY(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    // The server is the parent of this socket and would delete it as well. Declared after the
    // server, the pointer is destroyed first and the socket leaves its parent in time.
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    if (straight) {
        socket.writeStraight();
        // LowDelayOption is TCP_NODELAY: small writes go out at once instead of waiting to be
        // joined with later ones.
        QCOMPARE(socket.socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    }

    QByteArray first(firstBytes, Qt::Uninitialized);
    // A running alphabet in place of one repeated byte, so that missing or misplaced parts change
    // the content and not just the length.
    for (int i = 0; i < firstBytes; ++i)
        first[i] = char('a' + i % 26);
    QCOMPARE(socket.write(first), qint64(firstBytes));
    QCOMPARE(socket.bytesToWrite() > 0, firstWaits);
    // The peer makes room in the kernel while the rest of the first write still waits
    // in Qt's buffer (no event loop runs to flush it): the tail must not overtake it.
    QByteArray received;
    // Blocking reads drain about a quarter, 2 MiB of the 8, without giving the sender's socket a
    // chance to flush. In the unswitched row nothing arrives, so the loop ends after 200 ms.
    while (firstWaits && received.size() < firstBytes / 4 && peer->waitForReadyRead(200))
        received += peer->readAll();
    const QByteArray tail = "-tail";
    QCOMPARE(socket.write(tail), qint64(tail.size()));

    const qsizetype total = first.size() + tail.size();
    // From here the event loop runs, so the sender can flush its buffer while the peer keeps
    // reading. Reading has to go on in the condition, or the kernel's buffers would fill up and
    // stall the rest.
    QVERIFY(QTest::qWaitFor(
        [&] {
            received += peer->readAll();
            return received.size() >= total;
        },
        20000));
    QCOMPARE(received.size(), total);
    QVERIFY(received == first + tail);
    QCOMPARE(socket.bytesToWrite(), qint64(0));
}

int main(int argc, char* argv[])
{
    // Has to exist before the tests run, because qWait(), the sockets and the test pictures rely
    // on an application object and its event loop.
    QGuiApplication app(argc, argv);
    UnitsTest test;
    // Returns the number of failed tests, so the exit code is 0 only when the run passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_units.moc"
