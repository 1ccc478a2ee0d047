#pragma once

#include <QList>
#include <QString>

// One name=value pair of a form body or query string, in the order received.
struct FormField {
    QString name;
    QString value;

    bool operator==(const FormField& other) const = default;
};

using FormFields = QList<FormField>;
