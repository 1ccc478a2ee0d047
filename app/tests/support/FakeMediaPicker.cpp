/*
 * Keeps at most one launch open and ends it through answer(): on the test's call, as cancelled by
 * a newer launch, or as failed at once for an unavailable source.
 */
#include "FakeMediaPicker.h"

bool FakeMediaPicker::isAvailable(Source source) const
{
    return source == Source::Camera ? m_camera : m_gallery;
}

void FakeMediaPicker::launch(Source source, Lifetime context, Done done)
{
    m_launches.append(source);
    // Comes before the new context is stored, so the old callback is checked against its own
    // lifetime.
    if (m_done)
        answer({Outcome::Cancelled, {}});
    m_context = context;
    m_done = std::move(done);
    if (!isAvailable(source))
        answer({Outcome::Failed, {}});
}

void FakeMediaPicker::setAvailable(Source source, bool available)
{
    (source == Source::Camera ? m_camera : m_gallery) = available;
}

bool FakeMediaPicker::answer(const Result& result)
{
    Done done = std::exchange(m_done, {});
    if (!done)
        return false;
    if (m_context.isAlive())
        done(result);
    m_context = Lifetime::ended();
    return true;
}
