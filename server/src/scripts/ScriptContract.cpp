/*
 * Matches received fields against a script's declared shapes and picks the nearest one, so that
 * validation can name what is wrong with it.
 */
#include "ScriptContract.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

const FieldRule* FieldShape::find(const QString& name) const
{
    for (const QList<FieldRule>* list : {&required, &optional}) {
        for (const FieldRule& rule : *list) {
            if (rule.name == name)
                return &rule;
        }
    }
    return nullptr;
}

// With a and b required and c optional, receiving a, c and d gives 2: b is missing and d is
// unexpected. Repeated names count once.
int FieldShape::distance(const FormFields& fields) const
{
    QSet<QString> names;
    for (const FormField& field : fields)
        names.insert(field.name);
    int result = 0;
    for (const FieldRule& rule : required)
        result += names.contains(rule.name) ? 0 : 1;
    for (const QString& name : names)
        result += find(name) ? 0 : 1;
    return result;
}

// Needs at least one shape. On a tie the earlier shape wins, so their order matters.
const FieldShape& ScriptContract::closestShape(const FormFields& fields) const
{
    const FieldShape* best = &shapes.first();
    for (const FieldShape& shape : shapes) {
        if (shape.distance(fields) < best->distance(fields))
            best = &shape;
    }
    return *best;
}

QString ScriptContract::methodName() const
{
    return method == Method::Post ? u"POST"_s : u"PUT"_s;
}
