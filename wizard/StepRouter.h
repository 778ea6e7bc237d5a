#pragma once

#include <bitset>
#include <string_view>
#include <vector>

namespace bexa {

class SettingsCatalogue;

// Which of the wizard's ten steps Back and Next land on. A skipped step is still passed
// through (its entry work runs) but never stopped at; step 1 is always reachable by Back
// and the last step always by Next.
class StepRouter {
public:
    static constexpr int stepCount = 10;

    StepRouter() = default;
    // The steps named by the [Default] cbStepN keys; values outside 0..255 add nothing.
    static StepRouter fromSettings(const SettingsCatalogue& settings);

    void skip(int step);
    bool isSkipped(int step) const;
    // True when any real step (not the "no step" value 0) is skipped.
    bool anySkipped() const;

    int priorActive(int current) const;
    int nextActive(int current) const;
    // The steps entered, in order, by one press of Next or Back from current.
    std::vector<int> forwardPath(int current) const;
    std::vector<int> backPath(int current) const;

    // Hints of the buttons on a step: the texts of the steps they would lead to.
    std::string_view backHint(int current) const;
    std::string_view nextHint(int current) const;

private:
    std::bitset<256> m_skipped;
};

} // namespace bexa
