/*
 * Classifies each incoming number against the last one kept, so the caller learns whether events
 * were missed.
 */
#include "LiveSequence.h"

#include <utility>

LiveSequence::Step LiveSequence::hello(qint64 seq)
{
    const std::optional<qint64> last = std::exchange(m_last, seq);
    if (!last)
        return Step::Baseline;
    // After 7, a hello of 7 is in order, while 9 or 3 is a gap and becomes the new last number.
    return *last == seq ? Step::InOrder : Step::Gap;
}

LiveSequence::Step LiveSequence::event(qint64 seq)
{
    if (!m_last) {
        m_last = seq;
        return Step::Baseline;
    }
    if (seq <= *m_last)
        return Step::Repeat;
    // After 7, event 8 is in order; event 10 is a gap, and 11 is then the next expected.
    const qint64 last = *std::exchange(m_last, seq);
    return seq == last + 1 ? Step::InOrder : Step::Gap;
}
