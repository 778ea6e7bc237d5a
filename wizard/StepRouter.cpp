/*
 * Works out where Back and Next lead from a set of skipped steps. priorActive() and nextActive()
 * find the landing step, and the paths and button hints are derived from them, so they agree on
 * the destination.
 */
#include "wizard/StepRouter.h"

#include "records/SettingsCatalogue.h"
#include "records/StepHints.h"

namespace bexa {

StepRouter StepRouter::fromSettings(const SettingsCatalogue& settings)
{
    StepRouter router;
    for (const int step : SettingsCatalogue::replaceableSteps)
        router.skip(settings.replacedStep(step));
    return router;
}

void StepRouter::skip(int step)
{
    if (step >= 0 && step < static_cast<int>(m_skipped.size()))
        m_skipped.set(static_cast<std::size_t>(step));
}

bool StepRouter::isSkipped(int step) const
{
    return step >= 0 && step < static_cast<int>(m_skipped.size())
        && m_skipped.test(static_cast<std::size_t>(step));
}

bool StepRouter::anySkipped() const
{
    // Bit 0 can be set because skip() accepts 0; it is cleared in a copy, leaving the router
    // unchanged.
    std::bitset<256> real = m_skipped;
    real.reset(0);
    return real.any();
}

int StepRouter::priorActive(int current) const
{
    int step = current - 1;
    // Step 1 ends the search even if it is skipped. With 2 and 3 skipped, 4 leads back to 1; from
    // step 1 the result is 0.
    while (step > 1 && isSkipped(step))
        --step;
    return step;
}

int StepRouter::nextActive(int current) const
{
    int step = current + 1;
    while (step < stepCount && isSkipped(step))
        ++step;
    return step;
}

std::vector<int> StepRouter::forwardPath(int current) const
{
    std::vector<int> path;
    // With 4 and 5 skipped, 3 gives 4, 5, 6. From the last step nextActive() is 11, and the second
    // condition keeps the path empty.
    for (int step = current + 1; step <= nextActive(current) && step <= stepCount; ++step)
        path.push_back(step);
    return path;
}

std::vector<int> StepRouter::backPath(int current) const
{
    std::vector<int> path;
    for (int step = current - 1; step >= priorActive(current) && step >= 1; --step)
        path.push_back(step);
    return path;
}

std::string_view StepRouter::backHint(int current) const
{
    // The hint tables are indexed by the step the button sits on when nothing is skipped.
    return StepHints::back(priorActive(current) + 1);
}

std::string_view StepRouter::nextHint(int current) const
{
    // In that same case, step 3 shows the hint of step 5, the one whose Next normally leads to 6.
    return StepHints::next(nextActive(current) - 1);
}

} // namespace bexa
