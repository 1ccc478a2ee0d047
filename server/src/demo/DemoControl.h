#pragma once

#include <QString>

class Clock;
class Database;
class MediaStore;
struct ServerOptions;

// The demo's remote control, run as a second process on the same data directory
// while the server is up: a patient writes (text, picture or voice), books or
// raises a blood-pressure warning; a reader praises a post; the opening data stops
// the app or announces a new version.
class DemoControl {
public:
    // Returns the process exit code; prints what was done on stdout.
    static int run(const ServerOptions& options);

private:
    static QString perform(const Database& db, const ServerOptions& options, const Clock& clock,
                           const MediaStore& media);
    static QString message(const Database& db, const ServerOptions& options, const Clock& clock,
                           const MediaStore& media);
    static QString booking(const Database& db, const ServerOptions& options, const Clock& clock);
    static QString warning(const Database& db, const ServerOptions& options, const Clock& clock);
    static QString praise(const Database& db, const ServerOptions& options);
    static QString opening(const Database& db, const ServerOptions& options);
};
