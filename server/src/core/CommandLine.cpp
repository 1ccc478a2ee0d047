/*
 * Turns the program's arguments into a ServerOptions or into a message for the user. parse()
 * declares the options, lets applyCommand() read the positional words, then checks and copies the
 * option values one after another, and finally has checkCommand() judge whether they fit the
 * command. The first problem found ends the parsing, so the caller gets one message at a time.
 * Nothing is opened or started here; values such as the host are examined only when the server
 * uses them.
 */
#include "CommandLine.h"
#include "Clock.h"
#include "DatabaseTarget.h"

#include <QCommandLineParser>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives none for text that is not a whole number, for one too large for 64 bits, and for zero or
// less: "12" gives 12, while "0", "-3" and "12x" give none.
std::optional<qint64> positive(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value > 0 ? std::optional(value) : std::nullopt;
}

// Returns an empty string when the words are acceptable, else the message to show; checkCommand()
// and the `bounded` helper in parse() do the same. Without words the command keeps its default.
QString applyCommand(ServerOptions& options, const QStringList& words)
{
    using Command = ServerOptions::Command;
    if (words.isEmpty())
        return {};
    // The whole list is compared, so "opening" followed by another word ends at the unknown
    // command below.
    if (words == QStringList{u"opening"_s}) {
        options.command = Command::Opening;
        return {};
    }
    // "simulate" alone or with more than one word after it is also reported as an unknown command;
    // only a wrong second word gets the message that lists the choices.
    if (words.size() == 2 && words[0] == u"simulate"_s) {
        if (words[1] == u"message"_s)
            options.command = Command::SimulateMessage;
        else if (words[1] == u"booking"_s)
            options.command = Command::SimulateBooking;
        else if (words[1] == u"warning"_s)
            options.command = Command::SimulateWarning;
        else if (words[1] == u"praise"_s)
            options.command = Command::SimulatePraise;
        else
            return u"unknown simulation '%1' (message, booking, warning or praise)"_s.arg(words[1]);
        return {};
    }
    return u"unknown command '%1'"_s.arg(words.join(u' '));
}

// Needs the options fully read, since it looks at combinations of them. It checks what the chosen
// command requires and ignores options that belong to other commands.
QString checkCommand(const ServerOptions& options)
{
    using Command = ServerOptions::Command;
    switch (options.command) {
    case Command::Serve:
        return {};
    case Command::SimulateMessage:
        // Only a text message needs content from the command line; text made of spaces alone
        // counts as missing.
        if (options.messageKind == ServerOptions::MessageKind::Text && options.text.trimmed().isEmpty())
            return u"simulate message needs --text, --picture or --voice"_s;
        // A message needs a patient as well, so it shares the next check.
        [[fallthrough]];
    case Command::SimulateBooking:
    case Command::SimulateWarning:
        // parse() stores only positive ids, so any other value means that the option was not
        // given.
        return options.patient > 0 ? QString() : u"simulate needs --patient N"_s;
    case Command::SimulatePraise:
        return options.post > 0 ? QString() : u"simulate praise needs --post N"_s;
    case Command::Opening:
        if (options.notice && options.allow)
            return u"opening takes --notice or --allow, not both"_s;
        // A version alone is enough: "opening --version-ios 2.1" passes without a notice or
        // --allow.
        if (!options.notice && !options.allow && !options.versionAndroid && !options.versionIos)
            return u"opening needs --notice, --allow, --version-android or --version-ios"_s;
        return {};
    }
    // Reached only for a value outside the enumeration. The switch has no default, which lets
    // compilers warn when a new command is not handled.
    return {};
}

} // namespace

QString CommandLine::usage()
{
    // Written by hand and not derived from the option list in parse(), so a new option has to be
    // added in both places.
    return uR"(usage:
  tessara-data-server [--host 127.0.0.1] [--port N] [--data-dir DIR] [--seed] [--reset]
                      [--strict] [--journal] [--public-url URL] [--now "yyyy-MM-dd hh:mm:ss"]
                      [--database postgresql://USER@HOST:PORT/NAME] [--workers N]
                      [--idle-timeout SECONDS] [--head-timeout SECONDS] [--max-connections N]
                      [--max-connections-per-address N] [--trusted-proxy ADDRESS]
                      [--max-live-connections N] [--max-live-connections-per-address N]
                      [--live-ping SECONDS] [--live-timeout SECONDS]
  tessara-data-server simulate message --patient N --text "..." | --picture | --voice [--doctor D] --data-dir DIR
  tessara-data-server simulate booking --patient N [--doctor D] --data-dir DIR
  tessara-data-server simulate warning --patient N [--doctor D] --data-dir DIR
  tessara-data-server simulate praise --post N --data-dir DIR
  tessara-data-server opening --notice "text" | --allow [--version-android X] [--version-ios Y] --data-dir DIR
)"_s;
}

// The first element of `arguments` must be the program name, because QCommandLineParser skips it.
// The type held by the result tells the outcome: ServerOptions on success, QString for a message.
std::variant<ServerOptions, QString> CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // An option built with a third argument, the name of its value, expects a value; one without
    // it is a plain switch that is only asked for with isSet().
    const QCommandLineOption host(u"host"_s, u"address to listen on"_s, u"host"_s);
    const QCommandLineOption port(u"port"_s, u"port, 0 for any free one"_s, u"port"_s);
    const QCommandLineOption dataDir(u"data-dir"_s, u"directory of the database and media"_s, u"dir"_s);
    const QCommandLineOption seed(u"seed"_s, u"fill demo data into an empty database"_s);
    const QCommandLineOption reset(u"reset"_s, u"delete the database first"_s);
    const QCommandLineOption strict(u"strict"_s, u"refuse requests that differ from the contract"_s);
    const QCommandLineOption journal(u"journal"_s, u"keep a journal of requests at /_journal"_s);
    const QCommandLineOption publicUrl(u"public-url"_s, u"base of the addresses in replies"_s, u"url"_s);
    const QCommandLineOption now(u"now"_s, u"fixed server time"_s, u"datetime"_s);
    const QCommandLineOption database(u"database"_s, u"PostgreSQL database instead of the SQLite file"_s, u"url"_s);
    const QCommandLineOption workers(u"workers"_s, u"threads that answer requests"_s, u"n"_s);
    const QCommandLineOption idleTimeout(u"idle-timeout"_s, u"seconds before a silent connection is closed"_s,
                                         u"seconds"_s);
    const QCommandLineOption headTimeout(u"head-timeout"_s, u"seconds a connection has to send a request head"_s,
                                         u"seconds"_s);
    const QCommandLineOption maxConnections(u"max-connections"_s, u"open connections served at once"_s, u"n"_s);
    const QCommandLineOption maxPerAddress(u"max-connections-per-address"_s,
                                           u"open connections served at once for one client address"_s, u"n"_s);
    const QCommandLineOption maxLive(u"max-live-connections"_s, u"live channel connections open at once"_s, u"n"_s);
    const QCommandLineOption maxLivePerAddress(u"max-live-connections-per-address"_s,
                                               u"live channel connections open at once for one client address"_s,
                                               u"n"_s);
    const QCommandLineOption livePing(u"live-ping"_s, u"seconds between the live channel's pings"_s, u"seconds"_s);
    const QCommandLineOption liveTimeout(u"live-timeout"_s,
                                         u"seconds without a pong before a live connection is closed"_s, u"seconds"_s);
    const QCommandLineOption trustedProxy(u"trusted-proxy"_s, u"proxy whose X-Forwarded-For names the client"_s,
                                          u"address"_s);
    const QCommandLineOption patient(u"patient"_s, u"patient id"_s, u"id"_s);
    const QCommandLineOption doctor(u"doctor"_s, u"doctor id"_s, u"id"_s);
    const QCommandLineOption text(u"text"_s, u"message text"_s, u"text"_s);
    const QCommandLineOption picture(u"picture"_s, u"a picture message instead of text"_s);
    const QCommandLineOption voice(u"voice"_s, u"a voice message instead of text"_s);
    const QCommandLineOption post(u"post"_s, u"post id"_s, u"id"_s);
    const QCommandLineOption notice(u"notice"_s, u"stop the app with this notice"_s, u"text"_s);
    const QCommandLineOption allow(u"allow"_s, u"let the app run again"_s);
    const QCommandLineOption versionAndroid(u"version-android"_s, u"newest Android version"_s, u"version"_s);
    const QCommandLineOption versionIos(u"version-ios"_s, u"newest iOS version"_s, u"version"_s);
    // Each option has to be registered here before it is queried: for one left out, isSet() merely
    // logs a warning and returns false.
    parser.addOptions(
        {host,          port,         dataDir,  seed,           reset,       strict,      journal,
         publicUrl,     now,          database, workers,        idleTimeout, headTimeout, maxConnections,
         maxPerAddress, trustedProxy, patient,  doctor,         text,        picture,     voice,
         post,          notice,       allow,    versionAndroid, versionIos,  maxLive,     maxLivePerAddress,
         livePing,      liveTimeout});
    parser.addPositionalArgument(u"command"_s, u"simulate message|booking|warning|praise, or opening"_s);
    // parse() reports unknown options and missing values through errorText(), whereas process()
    // would print the error and end the program itself.
    if (!parser.parse(arguments))
        return parser.errorText();

    ServerOptions options;
    // Comes before the option values, so a mistyped command is reported ahead of a bad number.
    if (const QString problem = applyCommand(options, parser.positionalArguments()); !problem.isEmpty())
        return problem;
    // Copied only when given, so that the default in ServerOptions survives; ServerApp::listen()
    // checks that it is an address.
    if (parser.isSet(host))
        options.host = parser.value(host);
    if (parser.isSet(port)) {
        bool ok = false;
        options.port = parser.value(port).toInt(&ok);
        // toInt() returns 0 on failure, and 0 is a valid port here, so only `ok` tells "abc" from
        // "0".
        if (!ok || options.port < 0 || options.port > 65535)
            return u"--port must be a number from 0 to 65535"_s;
    }
    if (parser.isSet(dataDir))
        options.dataDir = parser.value(dataDir);
    options.seed = parser.isSet(seed);
    options.reset = parser.isSet(reset);
    options.strict = parser.isSet(strict);
    options.journal = parser.isSet(journal);
    // value() is empty for an option that was not given, and ServerApp::buildServices() then falls
    // back to the listening URL.
    options.publicUrl = parser.value(publicUrl);
    options.database = parser.value(database);
    if (parser.isSet(workers)) {
        bool ok = false;
        options.workers = parser.value(workers).toInt(&ok);
        // Unlike the port, 0 is refused here: the default thread count is chosen by leaving the
        // option out.
        if (!ok || options.workers < 1 || options.workers > ServerOptions::MaxWorkers)
            return u"--workers must be a number from 1 to %1"_s.arg(ServerOptions::MaxWorkers);
    }
    // Only the verdict is used and the parsed target is dropped. A malformed URL thus fails before
    // any work starts, while the options carry the text on to ServerApp::openDatabase().
    if (QString problem; !options.database.isEmpty() && !DatabaseTarget::fromUrl(options.database, &problem))
        return problem;
    if (parser.isSet(now)) {
        options.now = Clock::parse(parser.value(now));
        if (!options.now)
            return u"--now must be \"yyyy-MM-dd hh:mm:ss\""_s;
    }
    // Reads an optional number from 1 to `most` and writes `value` only when it is valid, so an
    // absent option keeps its default. `what` goes into the message: " of seconds" yields
    // "--idle-timeout must be a number of seconds from 1 to 3600", and an empty one
    // "--max-connections must be a number from 1 to 100000".
    const auto bounded = [&parser](const QCommandLineOption& option, int most, const QString& what, int* value) {
        if (!parser.isSet(option))
            return QString();
        const std::optional<qint64> given = positive(parser.value(option));
        // Compared in 64 bits before the conversion to int, so 4294967297 is refused and cannot
        // wrap round to 1.
        if (!given || *given > most)
            return u"--%1 must be a number%2 from 1 to %3"_s.arg(option.names().first(), what).arg(most);
        *value = int(*given);
        return QString();
    };
    // The list is built completely before the loop looks at it, so all these options are read even
    // when the first is wrong. The message returned is that of the first bad one in list order.
    for (const QString& problem : {bounded(idleTimeout, 3600, u" of seconds"_s, &options.idleTimeoutSeconds),
                                   bounded(headTimeout, 3600, u" of seconds"_s, &options.headTimeoutSeconds),
                                   bounded(maxConnections, 100000, {}, &options.maxConnections),
                                   bounded(maxPerAddress, 100000, {}, &options.maxConnectionsPerAddress),
                                   bounded(maxLive, 1000000, {}, &options.maxLiveConnections),
                                   bounded(maxLivePerAddress, 1000000, {}, &options.maxLiveConnectionsPerAddress),
                                   bounded(livePing, 3600, u" of seconds"_s, &options.livePingSeconds),
                                   bounded(liveTimeout, 3600, u" of seconds"_s, &options.liveTimeoutSeconds)}) {
        if (!problem.isEmpty())
            return problem;
    }
    // values() returns every occurrence, so the option may be repeated to name several proxies. A
    // host name or a subnet in slash notation makes a null address and is refused.
    for (const QString& proxy : parser.values(trustedProxy)) {
        const QHostAddress address(proxy);
        if (address.isNull())
            return u"--trusted-proxy must be an IP address, not '%1'"_s.arg(proxy);
        options.trustedProxies.append(address);
    }
    if (parser.isSet(patient)) {
        const std::optional<qint64> id = positive(parser.value(patient));
        if (!id)
            return u"--patient must be a positive number"_s;
        options.patient = *id;
    }
    if (parser.isSet(doctor)) {
        const std::optional<qint64> id = positive(parser.value(doctor));
        if (!id)
            return u"--doctor must be a positive number"_s;
        options.doctor = *id;
    }
    options.text = parser.value(text);
    // Adds up the switches that are set: --picture with --voice makes 2 and is refused. With none
    // set the kind keeps its default, and checkCommand() decides whether the text suffices.
    if (int(parser.isSet(text)) + int(parser.isSet(picture)) + int(parser.isSet(voice)) > 1)
        return u"a message is --text, --picture or --voice, only one of them"_s;
    if (parser.isSet(picture))
        options.messageKind = ServerOptions::MessageKind::Picture;
    else if (parser.isSet(voice))
        options.messageKind = ServerOptions::MessageKind::Voice;
    if (parser.isSet(post)) {
        const std::optional<qint64> id = positive(parser.value(post));
        if (!id)
            return u"--post must be a positive number"_s;
        options.post = *id;
    }
    // Assigned only when given, so that checkCommand() can tell an absent notice from an empty
    // one; the versions below are treated alike.
    if (parser.isSet(notice))
        options.notice = parser.value(notice);
    options.allow = parser.isSet(allow);
    if (parser.isSet(versionAndroid))
        options.versionAndroid = parser.value(versionAndroid);
    if (parser.isSet(versionIos))
        options.versionIos = parser.value(versionIos);
    // Has to stay last, after the ids, the message kind and the notice it examines have been
    // stored.
    if (const QString problem = checkCommand(options); !problem.isEmpty())
        return problem;
    return options;
}
