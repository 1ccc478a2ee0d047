#pragma once

#include <QtGlobal>
#include <limits>

class ScriptCall;

// page (from 1) and amount (rows per page, -1 for the whole list) of a list script,
// as LIMIT/OFFSET values.
class Paging {
public:
    static Paging from(const ScriptCall& call);

    qint64 limit() const { return m_limit; }
    qint64 offset() const { return m_offset; }

    static constexpr qint64 MaxAmount = 200;
    // A LIMIT that every store reads as "no limit" (PostgreSQL refuses SQLite's -1).
    static constexpr qint64 WholeList = std::numeric_limits<qint64>::max();

private:
    Paging(qint64 limit, qint64 offset);

    qint64 m_limit;
    qint64 m_offset;
};
