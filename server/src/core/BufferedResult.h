#pragma once

#include <QList>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

class QSqlQuery;

// A statement's outcome copied out of the statement: its rows, names and affected
// count. Read through an ordinary QSqlQuery, while the prepared statement
// itself is reset at once and kept for its next use, so a caller that stops reading
// half-way holds no SQLite read snapshot and a loop may run the same statement again.
class BufferedResult : public QSqlResult {
public:
    // Reads `executed` to its end.
    explicit BufferedResult(QSqlQuery& executed);

protected:
    QVariant data(int column) override;
    bool isNull(int column) override;
    bool reset(const QString& sql) override;
    bool fetch(int row) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;

private:
    QSqlRecord m_names;
    QList<QVariantList> m_rows;
    int m_rowsAffected = -1;
};
