#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class ScriptCall;

// The five typed texts of a schedule slot (date, begintime, duration, price,
// remark), judged and normalised. The app sends them as typed, so the server is the
// one place that decides what a valid slot is.
class SlotInput {
public:
    // Throws Refusal naming the first field that is not acceptable.
    static SlotInput from(const ScriptCall& call);

    QDate date;
    QTime begin;
    int duration = 0; // minutes
    double price = 0;
    QString remark;

    QString dateText() const;
    QString beginText() const; // hh:mm
    int beginMinute() const;

    static constexpr int MaxDuration = 720;
};
