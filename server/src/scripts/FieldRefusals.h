#pragma once

#include <QString>

struct FieldRule;

// The refusals the router gives for a field that breaks its rule, worded for the doctor
// who reads them in a toast: each field goes by what the doctor calls it ("消息",
// "预约编号"), never by its name in the protocol.
class FieldRefusals {
public:
    // Whether the field has a word of its own; every field of the script table has one.
    static bool knows(const QString& field);
    // What the doctor calls the field.
    static QString word(const QString& field);

    static QString missing(const FieldRule& rule);
    static QString notAnId(const FieldRule& rule);
    static QString notAnInteger(const FieldRule& rule);
    static QString tooLong(const FieldRule& rule);
    static QString repeated(const FieldRule& rule);
};
