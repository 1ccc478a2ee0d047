/*
 * Turns a call's page and amount into row limits for a query; page 3 of 20 gives LIMIT 20 OFFSET
 * 40.
 */
#include "Paging.h"
#include "ScriptCall.h"
#include "core/Refusal.h"

using namespace Qt::Literals::StringLiterals;

Paging::Paging(qint64 limit, qint64 offset) : m_limit(limit), m_offset(offset) {}

Paging Paging::from(const ScriptCall& call)
{
    const qint64 page = call.has(u"page"_s) ? call.integer(u"page"_s) : 1;
    const qint64 amount = call.integer(u"amount"_s);
    // The upper bound keeps the product below far from overflow: at most 999999 * 200.
    if (page < 1 || page > 1000000)
        throw Refusal(u"页码应从 1 开始"_s);
    // Later pages get LIMIT 0, so a client that keeps paging receives an empty list.
    if (amount == -1)
        return page == 1 ? Paging(WholeList, 0) : Paging(0, 0); // the whole list is page 1
    if (amount < 1 || amount > MaxAmount)
        throw Refusal(u"每页条数应在 1 到 %1 之间"_s.arg(MaxAmount));
    return Paging(amount, (page - 1) * amount);
}
