/*
 * Tracks a wizard's current step and announces moves by signals. NextStep and PriorStep stop at
 * the ends and pass through GotoStep, which sets the step, emits the step's own signal, then
 * OnChange, and last adjusts the buttons.
 */
#include "widgets/TWizardLink.h"

#include <array>
#include <stdexcept>

namespace bexa {

TWizardLink::TWizardLink(QObject* owner)
    : QObject(owner)
{
}

void TWizardLink::SetMaxSteps(int value)
{
    if (value < 2)
        throw std::invalid_argument("At least 2 steps required");
    if (value > 10)
        throw std::invalid_argument("Only 10 steps supported");
    m_maxSteps = value;
}

void TWizardLink::NextStep()
{
    if (m_step < m_maxSteps)
        GotoStep(m_step + 1);
}

void TWizardLink::PriorStep()
{
    if (m_step > 1)
        GotoStep(m_step - 1);
}

void TWizardLink::GotoStep(int n)
{
    using StepSignal = void (TWizardLink::*)(TWizardLink*);
    static constexpr std::array<StepSignal, 10> stepSignals = {
        &TWizardLink::OnStep01, &TWizardLink::OnStep02, &TWizardLink::OnStep03,
        &TWizardLink::OnStep04, &TWizardLink::OnStep05, &TWizardLink::OnStep06,
        &TWizardLink::OnStep07, &TWizardLink::OnStep08, &TWizardLink::OnStep09,
        &TWizardLink::OnStep10,
    };
    m_step = n;
    if (n >= 1 && n <= 10)
        emit(this->*stepSignals[static_cast<std::size_t>(n - 1)])(this);
    emit OnChange(this);
    // Runs after the signals, so a handler may enable both buttons on every move and the end steps
    // still disable theirs.
    if (m_buttonBack && IsFirstStep())
        m_buttonBack->setEnabled(false);
    if (m_buttonNext && IsLastStep())
        m_buttonNext->setEnabled(false);
    // Updated last, so during a move from 3 to 4 handlers read Step() 4 and PreviousStep() 3.
    m_previousStep = n;
}

} // namespace bexa
