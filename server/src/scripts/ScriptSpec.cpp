/*
 * Matches the names in a submitted form against the shapes a script accepts and picks the shape
 * that differs least, with find() telling distance() which names are known.
 */
#include "ScriptSpec.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

const FieldSpec *FieldShape::find(const QString &name) const
{
    for (const QList<FieldSpec> *list : {&required, &optional}) {
        for (const FieldSpec &spec : *list) {
            if (spec.name == name)
                return &spec;
        }
    }
    return nullptr;
}

int FieldShape::distance(const FormFields &fields) const
{
    // A set, so a repeated name counts once.
    QSet<QString> names;
    for (const FormField &field : fields)
        names.insert(field.name);
    int result = 0;
    for (const FieldSpec &spec : required)
        result += names.contains(spec.name) ? 0 : 1;
    for (const QString &name : names)
        result += find(name) ? 0 : 1;
    return result;
}

const FieldShape &ScriptSpec::closestShape(const FormFields &fields) const
{
    // Needs at least one shape; on a tie the strict < below keeps the earlier one.
    const FieldShape *best = &shapes.first();
    for (const FieldShape &shape : shapes) {
        if (shape.distance(fields) < best->distance(fields))
            best = &shape;
    }
    return *best;
}

QString ScriptSpec::methodName() const
{
    return method == Method::Post ? u"POST"_s : u"PUT"_s;
}
