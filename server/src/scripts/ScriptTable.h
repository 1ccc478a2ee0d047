#pragma once

#include "ScriptContract.h"

#include <QList>

// The protocol contract: every script under /quorina/ with its method, fields,
// query keys, access rule and handler. The single source for routing, checking
// and --strict.
class ScriptTable {
public:
    static const QList<ScriptContract>& all();
    static const ScriptContract* find(const QString& script);

    static constexpr const char* BasePath = "/quorina/";
};
