/*
 * Exercises the remembered sign-in and the per-account files without real waiting: time passes
 * only when a test advances the manual clock, and the credential store lives in memory and can
 * hold its answers back. The fixture puts both into global service slots and opens the shared
 * local store in a new temporary directory. A sign-in test chooses how the storage behaves, seeds
 * the clear store, makes its call and then moves the clock or releases an answer. Results are
 * judged by when callbacks came, what the memory store holds and what the settings file on disk
 * contains.
 */
#include "MemoryCredentialStore.h"

#include "login/RememberedSignIn.h"
#include "static/GlobalConstant.h"
#include "store/AccountData.h"
#include "store/LocalStore.h"
#include "time/ManualScheduler.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr qint64 TIMEOUT = RememberedSignIn::CREDENTIAL_TIMEOUT_MS;
// Past every time-out: whatever is still to run has run.
constexpr qint64 LONG_AFTER = 10 * TIMEOUT;

enum class Storage {
    None,          // no protected storage on this system
    Unavailable,   // there, but without a secret service
    RefusesWrites, // reads, but declines to store
    Answers,       // answers every request at once
    Held,          // answers only when told, like one behind an unlock prompt
};

// Protected storage that counts requests and, while holding, keeps each one
// until answer() is called.
class HeldCredentialStore : public MemoryCredentialStore {
public:
    // Affects later requests only; those already held stay queued until answer() releases them.
    void setHolding(bool on) { m_holding = on; }
    // Counts held and immediate requests alike, so a test can prove that the storage was never
    // asked.
    [[nodiscard]] int requests() const { return m_requests; }
    // Check this before calling answer() in a loop, because taking the first entry needs a list
    // that is not empty.
    [[nodiscard]] int held() const { return int(m_held.size()); }
    // Answers the oldest request still held.
    void answer() { m_held.takeFirst()(); }

    void readPassword(const QString& account, ReadDone done) override
    {
        // The base class is named explicitly, since an unqualified call would come back to this
        // override and queue itself again. The captures are copies because the request may run
        // long after the caller has returned.
        run([this, account, done] { MemoryCredentialStore::readPassword(account, done); });
    }
    void writePassword(const QString& account, const QString& password, WriteDone done) override
    {
        // While held, nothing is written yet: the stored passwords change when the request runs,
        // not when it is made.
        run([this, account, password, done] { MemoryCredentialStore::writePassword(account, password, done); });
    }
    void removePassword(const QString& account, WriteDone done) override
    {
        run([this, account, done] { MemoryCredentialStore::removePassword(account, done); });
    }

private:
    void run(std::function<void()> request)
    {
        // Counted on arrival, before it is known whether the request runs now or waits.
        ++m_requests;
        if (m_holding)
            m_held.append(std::move(request));
        else
            request();
    }

    bool m_holding = false;
    int m_requests = 0;
    // In order of arrival. Requests still here when the store is destroyed are dropped without
    // running.
    QList<std::function<void()>> m_held;
};

// One call of a callback under test, with the time it came.
struct Call {
    // Read from the manual clock, so it compares directly with TIMEOUT.
    qint64 at;
    QString user;
    QString password;
};

} // namespace

// Lets the enum travel through the QVariant behind the test data columns. It has to stand at
// global scope and before the first addColumn<Storage>().
Q_DECLARE_METATYPE(Storage)

class TestRememberedSignIn : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again for each data row, so no row sees
    // files, passwords or clock time from another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Must come before LocalStore::open() below, or the store would be opened outside the
        // temporary directory.
        LocalStore::setDataDirectory(m_dir->path());
        m_clock = std::make_unique<ManualScheduler>();
        // The handle is kept as a member so that the installation lasts for the whole test and can
        // be ended in cleanup().
        m_clockInstalled = Scheduler::slot.install(m_clock.get());
        m_keychain = std::make_unique<HeldCredentialStore>();
        m_keychainInstalled = CredentialStore::slot.install(m_keychain.get());
        m_context = std::make_unique<QObject>();
        GlobalConstant::myShareObject = LocalStore::open(GlobalConstant::myShareObjectName);
    }

    // Takes things down in dependency order: the store closes while its directory still exists,
    // each slot handle goes before the object it was made for, and the directory is deleted last.
    void cleanup()
    {
        GlobalConstant::myShareObject.reset();
        m_keychainInstalled = {};
        m_keychain.reset();
        m_context.reset();
        m_clockInstalled = {};
        m_clock.reset();
        m_dir.reset();
    }

    void readFindsTheRememberedSignInOnce_data()
    {
        QTest::addColumn<Storage>("storage");
        // Empty means that no user key is written at all.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("protectedPassword");
        QTest::addColumn<QString>("oldPassword");
        // When a held storage answers; it is asked again long after when negative.
        QTest::addColumn<qint64>("answerAt");
        QTest::addColumn<QString>("password");
        QTest::addColumn<qint64>("foundAt");

        QTest::newRow("nothing remembered; an old password alone is ignored")
            << Storage::Answers << QString() << QString() << "old" << qint64(-1) << QString() << qint64(0);
        QTest::newRow("protected password") << Storage::Answers << "ann"
                                            << "secret" << QString() << qint64(-1) << "secret" << qint64(0);
        QTest::newRow("protected password preferred to the old one") << Storage::Answers << "ann"
                                                                     << "secret"
                                                                     << "old" << qint64(-1) << "secret" << qint64(0);
        QTest::newRow("old password while the protected storage holds none")
            << Storage::Answers << "ann" << QString() << "old" << qint64(-1) << "old" << qint64(0);
        QTest::newRow("name only") << Storage::Answers << "ann" << QString() << QString() << qint64(-1) << QString()
                                   << qint64(0);
        // A protected password is seeded although it cannot be reached, so that a result of "old"
        // proves the fallback.
        QTest::newRow("no protected storage: the old password") << Storage::None << "ann"
                                                                << "secret"
                                                                << "old" << qint64(-1) << "old" << qint64(0);
        QTest::newRow("no secret service: the old password") << Storage::Unavailable << "ann"
                                                             << "secret"
                                                             << "old" << qint64(-1) << "old" << qint64(0);
        QTest::newRow("slow storage answers in time") << Storage::Held << "ann"
                                                      << "secret"
                                                      << "old" << qint64(1000) << "secret" << qint64(1000);
        // The clock passes TIMEOUT on its way to TIMEOUT + 1, so the old password is delivered
        // first. The answer that follows carries "secret" and must not cause a second call.
        QTest::newRow("slow storage answers too late: the old password at the time-out")
            << Storage::Held << "ann"
            << "secret"
            << "old" << TIMEOUT + 1 << "old" << TIMEOUT;
        // Giving up still calls back, with the name and an empty password.
        QTest::newRow("silent storage, nothing old: no password at the time-out")
            << Storage::Held << "ann"
            << "secret" << QString() << qint64(-1) << QString() << TIMEOUT;
    }

    void readFindsTheRememberedSignInOnce()
    {
        QFETCH(Storage, storage);
        QFETCH(QString, name);
        QFETCH(QString, protectedPassword);
        QFETCH(QString, oldPassword);
        QFETCH(qint64, answerAt);
        QFETCH(QString, password);
        QFETCH(qint64, foundAt);
        useStorage(storage);
        storeInClear(name, oldPassword);
        m_keychain->setStoredPassword(name, protectedPassword);

        QList<Call> found;
        RememberedSignIn::read(m_context.get(), [this, &found](const QString& user, const QString& password) {
            found.append({m_clock->now(), user, password});
        });
        // For example, with 1000 the clock stops at 1000, the held request is answered there, and
        // the callback must record 1000.
        if (answerAt >= 0) {
            m_clock->advance(answerAt);
            m_keychain->answer();
        }
        // Lets a pending time-out expire first and then releases whatever is still held, so an
        // answer after the time-out is tried even in the row that never schedules one.
        m_clock->advance(LONG_AFTER);
        while (m_keychain->held() > 0)
            m_keychain->answer();

        // Exactly one call, however the answer and the time-out fall.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].at, foundAt);
        QCOMPARE(found[0].user, name);
        QCOMPARE(found[0].password, password);
        // Without a name the protected storage is not asked.
        QCOMPARE(m_keychain->requests(), name.isEmpty() || storage == Storage::None ? 0 : 1);
    }

    void rememberKeepsThePasswordOnlyInProtectedStorage_data()
    {
        QTest::addColumn<Storage>("storage");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<bool>("protectedKept");
        QTest::addColumn<bool>("oldKept");

        QTest::newRow("stored: the old password goes") << Storage::Answers << "ann"
                                                       << "old" << true << false;
        QTest::newRow("no protected storage: the old password stays") << Storage::None << "ann"
                                                                      << "old" << false << true;
        QTest::newRow("no secret service: the old password stays") << Storage::Unavailable << "ann"
                                                                   << "old" << false << true;
        QTest::newRow("write refused: the old password stays") << Storage::RefusesWrites << "ann"
                                                               << "old" << false << true;
        // With bob's old password left beside ann's name, a later read without protected storage
        // would pair ann with bob's password. It therefore goes even though the new password could
        // not be stored.
        QTest::newRow("another account's old password goes at once") << Storage::None << "bob"
                                                                     << "bob's" << false << false;
        QTest::newRow("nothing remembered before") << Storage::Answers << QString() << QString() << true << false;
    }

    void rememberKeepsThePasswordOnlyInProtectedStorage()
    {
        QFETCH(Storage, storage);
        QFETCH(QString, storedName);
        QFETCH(QString, oldPassword);
        QFETCH(bool, protectedKept);
        QFETCH(bool, oldKept);
        useStorage(storage);
        storeInClear(storedName, oldPassword);
        const QString password = QStringLiteral("new secret");

        RememberedSignIn::remember(QStringLiteral("ann"), password);

        // Read from disk without a flush here, so remember() must have written the file itself.
        const std::unique_ptr<QSettings> stored = storedSettings();
        QCOMPARE(stored->value(RememberedSignIn::KEY_USER).toString(), QStringLiteral("ann"));
        // A missing key reads as an empty string, which is what the rows without a kept old
        // password expect.
        QCOMPARE(stored->value(RememberedSignIn::KEY_OLD_PASSWORD).toString(), oldKept ? oldPassword : QString());
        QCOMPARE(m_keychain->passwords().value(QStringLiteral("ann")), protectedKept ? password : QString());
        // Searches the raw bytes instead of known keys, so the password would be noticed under
        // another key too.
        QVERIFY2(!storeFileText().contains(password.toUtf8()), "the password was written in the clear");
    }

    // If the old password went before the write was confirmed, a refused write would leave the
    // user with neither password.
    void oldPasswordGoesOnlyOnceTheWriteIsConfirmed()
    {
        useStorage(Storage::Held);
        storeInClear(QStringLiteral("ann"), QStringLiteral("old"));
        RememberedSignIn::remember(QStringLiteral("ann"), QStringLiteral("new secret"));
        QCOMPARE(storedSettings()->value(RememberedSignIn::KEY_OLD_PASSWORD).toString(), QStringLiteral("old"));
        // Runs the held write and its callback together; the removal must have reached the disk by
        // the time this returns.
        m_keychain->answer();
        QVERIFY(!storedSettings()->contains(RememberedSignIn::KEY_OLD_PASSWORD));
    }

    void forgetRemovesTheSignInAndThenFinishes_data()
    {
        QTest::addColumn<Storage>("storage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("storeOpen");
        // When a held storage answers the removal; -1: never.
        QTest::addColumn<qint64>("answerAt");
        QTest::addColumn<bool>("protectedRemoved");
        QTest::addColumn<qint64>("doneAt");

        QTest::newRow("storage answers") << Storage::Answers << "ann" << true << qint64(-1) << true << qint64(0);
        // The name exists only on disk here, so forget() has to get at the store itself to learn
        // whose protected password to remove.
        QTest::newRow("store not open yet") << Storage::Answers << "ann" << false << qint64(-1) << true << qint64(0);
        QTest::newRow("no protected storage") << Storage::None << "ann" << true << qint64(-1) << false << qint64(0);
        QTest::newRow("no secret service") << Storage::Unavailable << "ann" << true << qint64(-1) << false << qint64(0);
        QTest::newRow("removal answered late")
            << Storage::Held << "ann" << true << qint64(1000) << true << qint64(1000);
        // Sign-out may not hang on a silent storage: it finishes at TIMEOUT, and the protected
        // password stays because the removal never ran.
        QTest::newRow("removal never answered") << Storage::Held << "ann" << true << qint64(-1) << false << TIMEOUT;
        QTest::newRow("nothing remembered")
            << Storage::Answers << QString() << true << qint64(-1) << false << qint64(0);
    }

    void forgetRemovesTheSignInAndThenFinishes()
    {
        QFETCH(Storage, storage);
        QFETCH(QString, name);
        QFETCH(bool, storeOpen);
        QFETCH(qint64, answerAt);
        QFETCH(bool, protectedRemoved);
        QFETCH(qint64, doneAt);
        useStorage(storage);
        storeInClear(name, QStringLiteral("old"));
        // Both accounts are seeded in every row: bob's entry shows that only the remembered
        // account is touched, and ann's must survive when no name was remembered.
        m_keychain->setStoredPassword(QStringLiteral("ann"), QStringLiteral("secret"));
        m_keychain->setStoredPassword(QStringLiteral("bob"), QStringLiteral("bob's"));
        // storeInClear() has already flushed, so closing the store loses nothing.
        if (!storeOpen)
            GlobalConstant::myShareObject.reset();

        QList<qint64> done;
        RememberedSignIn::forget(m_context.get(), [this, &done] { done.append(m_clock->now()); });
        // The store is written out at once, whatever the protected storage does.
        const std::unique_ptr<QSettings> stored = storedSettings();
        QVERIFY(!stored->contains(RememberedSignIn::KEY_USER));
        QVERIFY(!stored->contains(RememberedSignIn::KEY_OLD_PASSWORD));
        if (answerAt >= 0) {
            m_clock->advance(answerAt);
            m_keychain->answer();
        }
        // Held requests are deliberately not drained afterwards: running the removal now would
        // delete the password that the never-answered row expects to find.
        m_clock->advance(LONG_AFTER);

        // Comparing whole lists checks both that there was one call and when it came.
        QCOMPARE(done, QList<qint64>{doneAt});
        QCOMPARE(m_keychain->passwords().contains(QStringLiteral("ann")), !protectedRemoved);
        QCOMPARE(m_keychain->passwords().value(QStringLiteral("bob")), QStringLiteral("bob's"));
        // The condition covers both tests before the question mark: no name or no storage means 0
        // requests. A storage that is present but unavailable is still asked once.
        QCOMPARE(m_keychain->requests(), name.isEmpty() || storage == Storage::None ? 0 : 1);
    }

    // The doctor's own files: kept for the same doctor, gone for another one and at sign-out,
    // and readable by the app only.
    void accountDataBelongsToOneDoctor()
    {
        // The path is looked up at each call, so the note lands with whoever is the owner then.
        // The file closes on return, before its existence is checked.
        const auto writeNote = [] {
            QFile note(AccountData::filePath(QStringLiteral("note")));
            QVERIFY(note.open(QIODevice::WriteOnly));
            note.write("typed");
        };
        const auto noteExists = [] { return QFile::exists(AccountData::filePath(QStringLiteral("note"))); };
        int closed = 0;
        const int closer = AccountData::addCloser([&closed] { ++closed; });

        // Without an owner there is no directory to point into, so the path is empty.
        QVERIFY(AccountData::filePath(QStringLiteral("note")).isEmpty());
        AccountData::enter(QStringLiteral("7"));
        QCOMPARE(AccountData::owner(), QStringLiteral("7"));
        // The mask keeps the group and other permission bits and ignores those of the owner:
        // 0x7700 & 0x0077 gives 0, while group read access (0x0040) would fail.
        QCOMPARE(QFileInfo(AccountData::directory()).permissions() & 0x0077, QFileDevice::Permissions());
        writeNote();
        // Entering again as the same owner keeps the files and runs no closer.
        AccountData::enter(QStringLiteral("7"));
        QVERIFY(noteExists());
        QCOMPARE(closed, 0);

        // A change of owner runs the closers once and deletes the previous owner's files.
        AccountData::enter(QStringLiteral("8"));
        QCOMPARE(closed, 1);
        QVERIFY(!noteExists());
        writeNote();
        AccountData::leave();
        QCOMPARE(closed, 2);
        QVERIFY(AccountData::owner().isEmpty());
        // Coming back as the same owner shows that leave() deleted the note and did not merely
        // hide it behind an empty path.
        AccountData::enter(QStringLiteral("8"));
        QVERIFY(!noteExists());

        // The closer refers to a local counter, so it must be unregistered before this function
        // returns. The leave() below shows that it is no longer called and leaves no owner behind
        // for the next test.
        AccountData::removeCloser(closer);
        AccountData::leave();
        QCOMPARE(closed, 2);
    }

    void nothingIsCalledBackOnceTheContextHasEnded_data()
    {
        QTest::addColumn<bool>("forget");
        QTest::addColumn<bool>("answered");
        QTest::newRow("read answered") << false << true;
        QTest::newRow("read given up") << false << false;
        QTest::newRow("forget answered") << true << true;
        QTest::newRow("forget given up") << true << false;
    }

    void nothingIsCalledBackOnceTheContextHasEnded()
    {
        QFETCH(bool, forget);
        QFETCH(bool, answered);
        useStorage(Storage::Held);
        storeInClear(QStringLiteral("ann"), QString());
        m_keychain->setStoredPassword(QStringLiteral("ann"), QStringLiteral("secret"));
        int calls = 0;
        if (forget)
            RememberedSignIn::forget(m_context.get(), [&calls] { ++calls; });
        else
            RememberedSignIn::read(m_context.get(), [&calls](const QString&, const QString&) { ++calls; });
        // Ends the context while the request is held and the time-out still lies ahead, so both
        // routes to the callback remain to be tried.
        m_context.reset();
        if (answered)
            m_keychain->answer();
        // Runs in the answered rows too, to catch a time-out that would still fire after the
        // answer.
        m_clock->advance(LONG_AFTER);
        QCOMPARE(calls, 0);
    }

private:
    // Sets every switch on each call, so no behaviour carries over from an earlier choice. Call it
    // before the request under test, as holding is looked at when a request arrives.
    void useStorage(Storage storage)
    {
        // For None only the slot is emptied; the memory store itself lives on, so tests can still
        // seed it and inspect its passwords and request count.
        m_keychainInstalled = CredentialStore::slot.install(storage == Storage::None ? nullptr : m_keychain.get());
        m_keychain->setAvailable(storage != Storage::Unavailable);
        m_keychain->setWritable(storage != Storage::RefusesWrites);
        m_keychain->setHolding(storage == Storage::Held);
    }

    // Writes what an earlier start (or an older version) left in the local store.
    void storeInClear(const QString& name, const QString& oldPassword)
    {
        // The store must be open here. Empty arguments write no key, which matters to tests that
        // ask whether a key exists.
        LocalStore* store = GlobalConstant::myShareObject.get();
        if (!name.isEmpty())
            store->setValue(RememberedSignIn::KEY_USER, name);
        if (!oldPassword.isEmpty())
            store->setValue(RememberedSignIn::KEY_OLD_PASSWORD, oldPassword);
        // Puts the values on disk, where storedSettings() and a store opened afterwards can find
        // them.
        store->flush();
    }

    // Has to match the file that LocalStore uses for this name, or the disk checks would look at a
    // different file.
    QString storePath() const { return m_dir->filePath(GlobalConstant::myShareObjectName + ".ini"); }
    // What is on disk, read past the open store.
    std::unique_ptr<QSettings> storedSettings() const
    {
        return std::make_unique<QSettings>(storePath(), QSettings::IniFormat);
    }
    QByteArray storeFileText() const
    {
        QFile file(storePath());
        // An unreadable file gives an empty array, in which no password would be found. The caller
        // has by then compared the user name from the same file, so it is known to exist.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ManualScheduler> m_clock;
    std::unique_ptr<HeldCredentialStore> m_keychain;
    // Stands for the receiver whose lifetime limits the callbacks; destroying it must silence
    // them.
    std::unique_ptr<QObject> m_context;
    // The handles are declared after the clock and the store, so even without cleanup() they would
    // be destroyed before them.
    ServiceSlot<Scheduler>::Installed m_clockInstalled;
    ServiceSlot<CredentialStore>::Installed m_keychainInstalled;
};

// Needs no display, as it creates only a core application. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRememberedSignIn)
#include "tst_remembered_sign_in.moc"
