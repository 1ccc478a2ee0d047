#pragma once

#include <QString>

class QProcess;

// Stops a data server started by a test as a service manager would: SIGTERM, and
// SIGKILL when it has not ended after `graceMs`. The server winds down on SIGTERM
// and exits 0; anything else is a fault the test would otherwise never see: a crash
// or a hang while stopping, or (in the sanitizer build) leaks found at its exit.
// Such a fault fails the running test function, or the test program when no test
// function runs (the server is stopped by a destructor after the last one).
// A server that already ended, or that the test killed itself, is left alone.
// `logFile` is where its standard error went; empty when that is the test's own.
namespace ServerStop {

void stopAndCheck(QProcess& server, int graceMs, const QString& logFile);

} // namespace ServerStop
