#pragma once

#include "ScriptSpec.h"

#include <QList>

// The protocol contract: every script under /quorina/ with its method, fields,
// query keys, access rule and handler. The single source for routing, checking
// and --strict.
class ScriptTable
{
public:
    static const QList<ScriptSpec> &all();
    static const ScriptSpec *find(const QString &script);

    static constexpr const char *BasePath = "/quorina/";
};
