#include "BufferedResult.h"

#include <QSqlDriver>
#include <QSqlQuery>

BufferedResult::BufferedResult(QSqlQuery& executed)
    : QSqlResult(executed.driver()), m_names(executed.record()), m_rowsAffected(executed.numRowsAffected())
{
    const bool select = executed.isSelect();
    if (select) {
        const int columns = m_names.count();
        while (executed.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row.append(executed.value(i));
            m_rows.append(std::move(row));
        }
    }
    setQuery(executed.lastQuery());
    setSelect(select);
    setActive(true);
    setAt(QSql::BeforeFirstRow);
}

QVariant BufferedResult::data(int column)
{
    const int row = at();
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

bool BufferedResult::isNull(int column)
{
    return data(column).isNull();
}

bool BufferedResult::reset(const QString&)
{
    return false; // a copy cannot run again
}

bool BufferedResult::fetch(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    setAt(row);
    return true;
}

bool BufferedResult::fetchFirst()
{
    return fetch(0);
}

bool BufferedResult::fetchLast()
{
    return fetch(int(m_rows.size()) - 1);
}

int BufferedResult::size()
{
    return isSelect() ? int(m_rows.size()) : -1;
}

int BufferedResult::numRowsAffected()
{
    return m_rowsAffected;
}

QSqlRecord BufferedResult::record() const
{
    return m_names;
}

QVariant BufferedResult::lastInsertId() const
{
    // Not copied: Qt's PostgreSQL driver asks the server for it, which fails (and
    // aborts the transaction) after a statement that drew no id. Database::insert
    // reads new ids itself.
    return {};
}
