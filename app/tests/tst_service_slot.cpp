/*
 * Checks a slot that holds a pointer to the current service: install() returns a handle, and when
 * that handle ends the pointer installed before it is current again. The first cases use a local
 * slot and numbered services, and go through nested handles and handles that are moved,
 * overwritten or ended early. The last case works on the application's own slots: it installs
 * services there, builds a fixture over them and checks that the fixture's end brings them back.
 */
#include "AppFixture.h"
#include "ServiceSlot.h"

#include <QtTest>

#include <optional>

namespace {

struct Service {
    int id;
};

using Slot = ServiceSlot<Service>;

// What a holder does with an installation of `b` made over one of `a`.
enum class Handling { MoveOut, MoveAssignEmpty, ReinstallInPlace, EndEarly };

} // namespace

// Lets the enum be a column type, since test rows are stored as meta-type values.
Q_DECLARE_METATYPE(Handling)

class TestServiceSlot : public QObject {
    Q_OBJECT
private slots:
    void findAndRequireGiveTheInstalledOne()
    {
        Slot slot;
        Service a{1};
        QCOMPARE(slot.find(), nullptr);
        {
            // The handle must be kept: the installation lasts only as long as this object, here to
            // the end of the block.
            const Slot::Installed installed = slot.install(&a);
            QCOMPARE(slot.find(), &a);
            QCOMPARE(slot.require(), &a);
            {
                // Installing none hides the one below for a while.
                const Slot::Installed none = slot.install(nullptr);
                QCOMPARE(slot.find(), nullptr);
            }
            QCOMPARE(slot.require(), &a);
        }
        QCOMPARE(slot.find(), nullptr);
    }

    void nestedInstallationsPutBackTheOneBefore()
    {
        Slot slot;
        Service a{1}, b{2}, c{3};
        // Wrapped in std::optional so that reset() can end each handle at a chosen moment instead
        // of at the end of the scope.
        std::optional<Slot::Installed> first(slot.install(&a));
        std::optional<Slot::Installed> second(slot.install(&b));
        std::optional<Slot::Installed> third(slot.install(&c));
        QCOMPARE(slot.find(), &c);
        third.reset();
        QCOMPARE(slot.find(), &b);
        // Ends the installation while the handle object lives on, so the reset() below meets a
        // handle that has nothing left to put back.
        second->uninstall();
        QCOMPARE(slot.find(), &a);
        second.reset(); // already ended: ending it again changes nothing
        QCOMPARE(slot.find(), &a);
        first.reset();
        QCOMPARE(slot.find(), nullptr);
    }

    void handlesMoveTheirInstallation_data()
    {
        QTest::addColumn<Handling>("handling");
        QTest::addColumn<int>("whileHeld"); // the id installed once the holder has it (0: none)
        QTest::newRow("moved into another handle") << Handling::MoveOut << 2;
        QTest::newRow("an empty handle assigned over it") << Handling::MoveAssignEmpty << 1;
        QTest::newRow("reinstalled into the same holder") << Handling::ReinstallInPlace << 3;
        QTest::newRow("ended before its holder goes") << Handling::EndEarly << 1;
    }
    void handlesMoveTheirInstallation()
    {
        QFETCH(Handling, handling);
        QFETCH(int, whileHeld);
        Slot slot;
        Service a{1}, b{2}, c{3};
        {
            const Slot::Installed below = slot.install(&a);
            {
                // Declared outside the block of `made`, so it outlives it and decides alone what
                // stays installed after that block.
                Slot::Installed holder;
                {
                    Slot::Installed made = slot.install(&b);
                    switch (handling) {
                    case Handling::MoveOut:
                        holder = std::move(made);
                        break;
                    case Handling::MoveAssignEmpty:
                        // Assigning over a live handle has to end its installation of b at once,
                        // which leaves a (id 1) current.
                        made = Slot::Installed();
                        break;
                    case Handling::ReinstallInPlace:
                        holder = std::move(made);
                        // The right side runs first: c goes in on top of b, and only then does the
                        // assignment end b, which is no longer the top one. So c (id 3) stays
                        // current, and ending it must lead to a, skipping b.
                        holder = slot.install(&c);
                        break;
                    case Handling::EndEarly:
                        made.uninstall();
                        // An ended handle has nothing to pass on, so the holder stays empty and a
                        // remains current.
                        holder = std::move(made);
                        break;
                    }
                    // `made` goes here: moved from or ended, it puts nothing back.
                }
                QCOMPARE(slot.find()->id, whileHeld);
            }
            // Whatever the holder had is over: the one below is back, not b.
            QCOMPARE(slot.find(), &a);
        }
        QCOMPARE(slot.find(), nullptr);
    }

    // A case's fixture puts back what was installed before it: nothing of it
    // reaches the next case.
    void fixtureLeavesTheSlotsAsItFoundThem()
    {
        ManualScheduler clock;
        QtHttp http;
        MemoryCredentialStore credentials;
        const auto clockInstalled = Scheduler::slot.install(&clock);
        const auto httpInstalled = Http::slot.install(&http);
        const auto credentialsInstalled = CredentialStore::slot.install(&credentials);
        {
            AppFixture fixture;
            QCOMPARE(Scheduler::instance(), &fixture.clock());
            QCOMPARE(CredentialStore::instance(), &fixture.credentials());
            QCOMPARE(Application::instance(), &fixture.app());
            QCOMPARE(SystemBrowser::instance(), &fixture.browser());
            QCOMPARE(WebViewFactory::instance(), &fixture.webViews());
            QVERIFY(Http::instance() != &http);
            QVERIFY(NativeTextFieldFactory::instance());
        }
        QCOMPARE(Scheduler::instance(), &clock);
        QCOMPARE(Http::instance(), &http);
        QCOMPARE(CredentialStore::instance(), &credentials);
        // Nothing was installed in these four before the fixture, so they must be empty again
        // rather than keep pointers to its objects.
        QCOMPARE(Application::slot.find(), nullptr);
        QCOMPARE(SystemBrowser::slot.find(), nullptr);
        QCOMPARE(WebViewFactory::instance(), nullptr);
        QCOMPARE(NativeTextFieldFactory::instance(), nullptr);
    }
};

QTEST_MAIN(TestServiceSlot)
#include "tst_service_slot.moc"
