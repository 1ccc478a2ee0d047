#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

// The server's only source of time. Tests fix it (--now) so counts that depend on
// "today" are reproducible; stored date-times are local "yyyy-MM-dd hh:mm:ss" texts,
// which compare correctly as strings.
class Clock {
public:
    explicit Clock(std::optional<QDateTime> fixedNow = std::nullopt);

    QDateTime now() const;
    QString nowText() const;
    QString todayText() const;

    static QString format(const QDateTime& moment);
    static std::optional<QDateTime> parse(const QString& text);

    static constexpr const char* Format = "yyyy-MM-dd hh:mm:ss";
    static constexpr const char* DateFormat = "yyyy-MM-dd";

private:
    std::optional<QDateTime> m_fixedNow;
    // Read once: converting through the C library's local time re-checks the zone
    // file on every call, under a process-wide lock.
    QTimeZone m_zone;
};
