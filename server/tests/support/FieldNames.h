#pragma once

#include <QString>
#include <QStringList>

// The protocol's field and query names, as the script table declares them; for tests
// that check a doctor-facing text names none of them.
namespace FieldNames {

QStringList all();
// The field names that occur in `text` as words of their own.
QStringList in(const QString& text);

} // namespace FieldNames
