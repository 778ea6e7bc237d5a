#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPointer>

namespace bexa {

// Keeps the current step of a wizard of 2 to 10 steps: one event per step entered, one
// change event per move, and Back disabled on the first step, Next on the last. It never
// enables a button; the owner does that.
class TWizardLink : public QObject {
    Q_OBJECT

public:
    explicit TWizardLink(QObject* owner = nullptr);

    int MaxSteps() const { return m_maxSteps; }
    // Throws std::invalid_argument below 2 or above 10; the step is not moved.
    void SetMaxSteps(int value);
    int Step() const { return m_step; }
    // The step before the running or last GotoStep.
    int PreviousStep() const { return m_previousStep; }

    void SetButtonBack(QAbstractButton* button) { m_buttonBack = button; }
    void SetButtonNext(QAbstractButton* button) { m_buttonNext = button; }
    QAbstractButton* ButtonBack() const { return m_buttonBack; }
    QAbstractButton* ButtonNext() const { return m_buttonNext; }

    void NextStep();
    void PriorStep();
    void GotoStep(int n);
    bool IsFirstStep() const { return m_step == 1; }
    bool IsLastStep() const { return m_step == m_maxSteps; }

signals:
    void OnChange(bexa::TWizardLink* sender);
    void OnStep01(bexa::TWizardLink* sender);
    void OnStep02(bexa::TWizardLink* sender);
    void OnStep03(bexa::TWizardLink* sender);
    void OnStep04(bexa::TWizardLink* sender);
    void OnStep05(bexa::TWizardLink* sender);
    void OnStep06(bexa::TWizardLink* sender);
    void OnStep07(bexa::TWizardLink* sender);
    void OnStep08(bexa::TWizardLink* sender);
    void OnStep09(bexa::TWizardLink* sender);
    void OnStep10(bexa::TWizardLink* sender);

private:
    int m_maxSteps = 10;
    int m_step = 1;
    int m_previousStep = 0;
    QPointer<QAbstractButton> m_buttonBack;
    QPointer<QAbstractButton> m_buttonNext;
};

} // namespace bexa
