/*
 * Gathers the names declared in the script table and finds them in a text. in() builds its lookup
 * set from all() on its first call and keeps it for later ones.
 */
#include "FieldNames.h"
#include "scripts/ScriptContract.h"
#include "scripts/ScriptTable.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

QStringList FieldNames::all()
{
    QSet<QString> names;
    auto add = [&](const QList<FieldRule>& rules) {
        for (const FieldRule& rule : rules)
            names.insert(rule.name);
    };
    for (const ScriptContract& contract : ScriptTable::all()) {
        add(contract.query);
        for (const FieldShape& shape : contract.shapes) {
            add(shape.required);
            add(shape.optional);
        }
    }
    // A QSet has no fixed order, so sorting keeps the result the same from run to run.
    QStringList sorted = names.values();
    sorted.sort();
    return sorted;
}

QStringList FieldNames::in(const QString& text)
{
    static const QSet<QString> names = [] {
        const QStringList list = all();
        return QSet<QString>(list.begin(), list.end());
    }();
    // The brackets belong to the token, so a name with [] matches only if declared that way. Hits
    // keep text order and repeats.
    static const QRegularExpression word(u"[A-Za-z_]+(\\[\\])?"_s);
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString token = it.next().captured();
        if (names.contains(token))
            found.append(token);
    }
    return found;
}
