#pragma once

#include <QString>

class Clock;
class Database;
struct ServerOptions;

// The demo's remote control, run as a second process on the same data directory
// while the server is up: a patient writes, books or raises a blood-pressure
// warning; the opening data stops the app or announces a new version.
class DemoControl {
public:
    // Returns the process exit code; prints what was done on stdout.
    static int run(const ServerOptions& options);

private:
    static QString perform(const Database& db, const ServerOptions& options, const Clock& clock);
    static QString message(const Database& db, const ServerOptions& options, const Clock& clock);
    static QString booking(const Database& db, const ServerOptions& options, const Clock& clock);
    static QString warning(const Database& db, const ServerOptions& options, const Clock& clock);
    static QString opening(const Database& db, const ServerOptions& options);
};
