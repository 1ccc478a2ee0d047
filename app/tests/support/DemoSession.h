#pragma once

#include "DataServerProcess.h"

#include <memory>

// Starts the reference server seeded and strict, points the app at it and
// signs the demo doctor in (GlobalConstant::myDoctorID set). Returns nullptr
// with `error` set when any step failed. A valid `now` fixes the server's clock.
std::unique_ptr<DataServerProcess> startDemoSession(QString* error, const QDateTime& now = {});
