/*
 * Ends a child process and turns an unclean end into a test failure. stopAndCheck() sends the
 * signals and judges the exit, report() prints the problem with an excerpt of the log and then
 * fails the running test or ends the program, and tailOf() supplies that excerpt.
 */
#include "ServerStop.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray tailOf(const QString& logFile, qint64 bytes)
{
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // A log shorter than `bytes` gives a negative offset, which becomes 0 so that all of it is
    // read.
    log.seek(std::max<qint64>(0, log.size() - bytes));
    return log.readAll();
}

void report(const QByteArray& problem, const QString& logFile)
{
    if (logFile.isEmpty())
        std::fprintf(stderr, "%s (its log is in the output above)\n", problem.constData());
    else
        std::fprintf(stderr, "%s\n--- the end of its log (%s) ---\n%s\n---\n", problem.constData(), qPrintable(logFile),
                     tailOf(logFile, 8000).constData());
    std::fflush(stderr);
    if (QTest::currentTestFunction()) {
        QTest::qFail(problem.constData(), __FILE__, __LINE__);
        return;
    }
    // After the last test function: the program's exit code is all that is left to tell it.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void ServerStop::stopAndCheck(QProcess& server, int graceMs, const QString& logFile)
{
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    if (server.waitForFinished(graceMs)) {
        // The exit code has a meaning only after a normal exit, so the status is tested first.
        if (server.exitStatus() == QProcess::NormalExit && server.exitCode() == 0)
            return;
        report(server.exitStatus() == QProcess::CrashExit
                   ? QByteArray("the data server crashed while stopping")
                   : "the data server exited with " + QByteArray::number(server.exitCode()) + " when stopped",
               logFile);
        return;
    }
    server.kill();
    // Collects the killed process, so that `server` is not left running when the caller destroys
    // it.
    server.waitForFinished(graceMs);
    report("the data server did not end within " + QByteArray::number(graceMs) + " ms of SIGTERM", logFile);
}
