#pragma once

#include "ServerOptions.h"

#include <QStringList>
#include <variant>

// Parses the command line of tessara-data-server:
//   tessara-data-server [--host H] [--port N] [--data-dir DIR] [--seed] [--reset]
//                       [--strict] [--journal] [--public-url URL] [--now "yyyy-MM-dd hh:mm:ss"]
//   tessara-data-server simulate message|booking|warning --patient N [--text T] [--doctor D] --data-dir DIR
//   tessara-data-server opening [--notice T | --allow] [--version-android X] [--version-ios Y] --data-dir DIR
class CommandLine {
public:
    // The options, or the text to print when the arguments are not usable.
    static std::variant<ServerOptions, QString> parse(const QStringList& arguments);
    static QString usage();
};
