#pragma once

#include "DataServerProcess.h"

#include <QSize>

#include <memory>

class AppFixture;

// Starts the reference server seeded and strict, points the app at it and
// signs the demo doctor in (GlobalConstant::myDoctorID set). Returns nullptr
// with `error` set when any step failed. A valid `now` fixes the server's clock;
// `serverArguments` go to its command line (--database URL).
std::unique_ptr<DataServerProcess> startDemoSession(QString* error, const QDateTime& now = {},
                                                    const QStringList& serverArguments = {});

// Signs the demo doctor in on the installed transport of a server the app is
// pointed at (its session cookie) and sets GlobalConstant::myDoctorID; false when that failed.
[[nodiscard]] bool signInDemoDoctor();

// The same inside a test function: puts the session in `server`, or reports why
// it could not start as the test's failure and returns false.
[[nodiscard]] bool signInToDemoSession(std::unique_ptr<DataServerProcess>& server);

// A new app fixture pointed at the running `server`, whose journal starts empty.
std::unique_ptr<AppFixture> appOnServer(DataServerProcess& server, QSize screen = QSize(720, 1280));

// Leaves in the app's store in `dataDir` the sign-in an earlier version kept
// (the demo doctor and password): the program signs in by itself, no keyring needed.
void rememberDemoSignIn(const QString& dataDir);
