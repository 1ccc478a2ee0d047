/*
 * Builds a chain of processes in which each gets the environment made so far: a session bus, an X
 * server, the accessibility bus, the data server, the app and last the Python walker, whose exit
 * code is the verdict. Tools that are missing or do not start skip the test; a server or app that
 * does not start fails it. The helpers are locals, so they end in reverse order, the walker first
 * and the session bus last.
 */
#include "DataServerProcess.h"
#include "DemoSession.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The real program on an X server of its own with the accessibility bus, read
// the way a screen reader on Linux reads it: over AT-SPI, by a pyatspi walk of
// its tree on every tab and in a patient's dialog (app/tests/atspi/walk_tree.py).

namespace {

const QString BusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString Python = QStringLiteral("/usr/bin/python3");
// What the walker says when the bus or the app could not be reached.
constexpr int WALKER_SKIPS = 77;

// A helper process that ends with the test.
class Helper {
public:
    explicit Helper(const QProcessEnvironment& env) { m_process.setProcessEnvironment(env); }
    ~Helper()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Asks first and kills only after 3 s, so that a process can tidy up. The wait afterwards
        // collects a killed process, and returns at once when it has already finished.
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
    QProcess& process() { return m_process; }

    // Starts `program` and returns the first line it prints; empty when it printed none in time.
    QString startAndReadLine(const QString& program, const QStringList& arguments)
    {
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(5000))
            return {};
        QElapsedTimer clock;
        clock.start();
        // Output may arrive in pieces, so it waits for a whole line. The 10 s limit is looked at
        // between waits of up to 500 ms.
        while (!m_process.canReadLine() && clock.elapsed() < 10000)
            m_process.waitForReadyRead(500);
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

private:
    QProcess m_process;
};

// Returns what to tell the user about the first tool found missing, or an empty string when all
// are there.
QString missingTool()
{
    for (const char* tool : {"Xvfb", "dbus-daemon"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (packages xvfb, dbus)").arg(QString::fromLatin1(tool));
    if (!QFileInfo(BusLauncher).isExecutable())
        return QStringLiteral("%1 is missing (package at-spi2-core)").arg(BusLauncher);
    // Tried in the same interpreter that later runs the walker. The result is also non-zero when
    // the interpreter itself cannot be started.
    if (QProcess::execute(Python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0)
        return QStringLiteral("pyatspi does not load in %1 (package python3-pyatspi)").arg(Python);
    return {};
}

} // namespace

class TestAtSpi : public QObject {
    Q_OBJECT
private slots:
    void everyScreenIsNamed()
    {
        if (const QString missing = missingTool(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        Helper bus(env);
        // --nofork keeps the daemon as the helper's own child, so the destructor can end it, and
        // the address goes to standard output, where startAndReadLine() reads it.
        const QString busAddress =
            bus.startAndReadLine(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (busAddress.isEmpty())
            QSKIP("the session bus did not start");
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        Helper display(env);
        // With -displayfd 1, Xvfb picks a free display and prints its number, so it cannot clash
        // with a running one. A printed 99 becomes ":99" in DISPLAY.
        const QString displayNumber = display.startAndReadLine(
            QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "800x1400x24", "-nolisten", "tcp"});
        if (displayNumber.isEmpty())
            QSKIP("Xvfb did not start");
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + displayNumber);
        Helper a11yBus(env);
        a11yBus.process().start(BusLauncher, {QStringLiteral("--launch-immediately")});
        if (!a11yBus.process().waitForStarted(5000))
            QSKIP("the accessibility bus did not start");

        DataServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir dataDir;
        // Written before the app starts and into the folder given as --data-dir, so that the app
        // finds the sign-in there.
        rememberDemoSignIn(dataDir.path());

        QProcessEnvironment appEnv = env;
        appEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Makes Qt publish its accessible tree without first being told that a screen reader is
        // running.
        appEnv.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        Helper app(appEnv);
        app.process().setProcessChannelMode(QProcess::MergedChannels);
        app.process().start(QStringLiteral(TSR_APP_BIN),
                            {"--server", server.baseUrl(), "--stat-url", server.baseUrl(), "--register-url",
                             server.baseUrl(), "--data-dir", dataDir.path(), "--size", "720x1280"});
        QVERIFY2(app.process().waitForStarted(5000), "the app started");

        Helper walker(env);
        walker.process().setProcessChannelMode(QProcess::MergedChannels);
        // The walker is given the program's file name to look for, as it shares nothing with the
        // app but the buses.
        walker.process().start(Python,
                               {QStringLiteral(TSR_ATSPI_WALKER), QFileInfo(QStringLiteral(TSR_APP_BIN)).fileName()});
        QVERIFY(walker.process().waitForFinished(240000));
        const QString report = QString::fromUtf8(walker.process().readAll());
        qInfo().noquote() << report;
        // Comes before the verdict, since 77 is not zero and would otherwise count as a failure.
        if (walker.process().exitCode() == WALKER_SKIPS)
            QSKIP(qPrintable(QStringLiteral("the accessibility bus could not be used: ") + report.trimmed()));
        QVERIFY2(walker.process().exitCode() == 0, qPrintable(report + QStringLiteral("\napp output:\n") +
                                                              QString::fromUtf8(app.process().readAll()).right(3000)));
    }
};

// The test needs no display of its own; only the app it starts draws, on the Xvfb screen.
QTEST_GUILESS_MAIN(TestAtSpi)
#include "tst_atspi.moc"
