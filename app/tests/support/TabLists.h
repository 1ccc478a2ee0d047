#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class ListContent;
class ListLoader;
class ManualScheduler;
class Node;
class Rect;

// The lists of the tab pages as the tests reach them: their scripts, replies made of
// numbered rows, and what a list shows.
namespace TabLists {

// A list reply of `rows`.
QByteArray listReply(const QJsonArray& rows);

// One list of the tabs as the tests reach it.
struct ListCase {
    QString script;
    QString* address;
    QJsonObject (*rowOf)(int id);
    int page;
    int subList;

    // The list's reply with a row for each of `ids`, in order.
    [[nodiscard]] QByteArray reply(const QList<int>& ids) const
    {
        QJsonArray rows;
        for (int id : ids)
            rows.append(rowOf(id));
        return listReply(rows);
    }
};

// What the tests read of a list, whatever its family.
struct ListView {
    Node* list = nullptr;
    ListLoader* loader = nullptr;
    ListContent* content = nullptr;
    Rect* mask = nullptr;
    QStringList rows; // the rows' names, in order
};

// The lists by name ("untreated bookings", "schedule", "patients", "question tabs", "blogs",
// "sounds", "videos").
const QMap<QString, ListCase>& lists();
// What the list `name` shows now; empty when its page is not built.
ListView viewOf(const QString& name);
// Shows the list `name` on its page, with the switch done.
void showList(ManualScheduler& clock, const QString& name);
// The rows' names of `ids`, and the ids from..to.
QStringList names(const QList<int>& ids);
QList<int> ids(int from, int to);

} // namespace TabLists
