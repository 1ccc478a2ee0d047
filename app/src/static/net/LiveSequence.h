#pragma once

#include <QtGlobal>

#include <optional>

// The numbering of the live channel's events for one sign-in: the first hello
// sets the baseline, each event must be the last number + 1. A hello after a
// reconnect that differs from the last number, or an event beyond the next
// one, means events were missed; an event not above the last is a repeat.
class LiveSequence {
public:
    enum class Step { Baseline, InOrder, Gap, Repeat };

    // Takes the number a hello carries; it becomes the last number seen.
    [[nodiscard]] Step hello(qint64 seq);
    // Takes an event's number; a repeat leaves the last number as it was.
    [[nodiscard]] Step event(qint64 seq);

private:
    std::optional<qint64> m_last;
};
