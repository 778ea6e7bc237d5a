/*
 * Checks the wizard navigator from outside: its range of steps, the order of its events and the
 * state in which it leaves the Back and Next buttons. EventLog turns the signals into a list of
 * texts, so one comparison covers both their order and the previous step visible while they ran. A
 * test that needs a log makes it after the navigator and before the move it watches.
 */
#include "widgets/TWizardLink.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bexa {
namespace {

// Records every event of a navigator with the steps seen while it ran.
struct EventLog {
    // The handlers keep this log's address and a reference to the navigator, so the log must stay
    // in place and alive while the navigator can still fire.
    explicit EventLog(TWizardLink& link)
    {
        using StepSignal = void (TWizardLink::*)(TWizardLink*);
        const StepSignal steps[] = {&TWizardLink::OnStep01, &TWizardLink::OnStep02, &TWizardLink::OnStep03,
                                    &TWizardLink::OnStep04, &TWizardLink::OnStep05, &TWizardLink::OnStep06,
                                    &TWizardLink::OnStep07, &TWizardLink::OnStep08, &TWizardLink::OnStep09,
                                    &TWizardLink::OnStep10};
        for (int index = 0; index < 10; ++index) {
            QObject::connect(&link, steps[index], [this, &link, index](TWizardLink* sender) {
                EXPECT_EQ(sender, &link);
                // Index 3 belongs to OnStep04, so arriving there is written as "step4".
                events.push_back("step" + std::to_string(index + 1) + " prev"
                                 + std::to_string(link.PreviousStep()));
            });
        }
        QObject::connect(&link, &TWizardLink::OnChange, [this, &link](TWizardLink* sender) {
            EXPECT_EQ(sender, &link);
            events.push_back("change prev" + std::to_string(link.PreviousStep()));
        });
    }
    std::vector<std::string> events;
};

TEST(TWizardLink, StartsAtStepOneOfTen)
{
    const TWizardLink link;
    EXPECT_EQ(link.MaxSteps(), 10);
    EXPECT_EQ(link.Step(), 1);
    EXPECT_EQ(link.PreviousStep(), 0);
    EXPECT_TRUE(link.IsFirstStep());
    EXPECT_FALSE(link.IsLastStep());
}

TEST(TWizardLink, MaxStepsIsTwoToTen)
{
    TWizardLink link;
    link.SetMaxSteps(2);
    EXPECT_EQ(link.MaxSteps(), 2);
    const struct {
        int value;
        const char* message;
    } refused[] = {{1, "At least 2 steps required"}, {0, "At least 2 steps required"},
                   {11, "Only 10 steps supported"}};
    for (const auto& [value, message] : refused) {
        try {
            link.SetMaxSteps(value);
            ADD_FAILURE() << value;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), message);
        }
        // A refused value must leave the limit of 2 that was set above.
        EXPECT_EQ(link.MaxSteps(), 2);
    }
}

TEST(TWizardLink, MovingFiresTheStepThenTheChangeWithThePreviousStep)
{
    TWizardLink link;
    EventLog log(link);
    // The first move still sees previous step 0, though the navigator stood at step 1. The
    // previous step is updated after both events: it reads 4 during the move to 5, and 5 during
    // the move back to 4.
    link.GotoStep(4);
    link.GotoStep(5);
    link.PriorStep();
    EXPECT_EQ(log.events, (std::vector<std::string>{"step4 prev0", "change prev0", "step5 prev4",
                                                    "change prev4", "step4 prev5", "change prev5"}));
    EXPECT_EQ(link.Step(), 4);
    EXPECT_EQ(link.PreviousStep(), 4);
}

TEST(TWizardLink, NothingHappensPastEitherEnd)
{
    TWizardLink link;
    link.SetMaxSteps(3);
    EventLog log(link);
    link.PriorStep();
    link.GotoStep(3);
    // Drops the events of the move to step 3, so the list shows only what NextStep does at the
    // end.
    log.events.clear();
    link.NextStep();
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(link.Step(), 3);
}

TEST(TWizardLink, StepsOutsideOneToTenFireOnlyTheChange)
{
    for (const int step : {0, 11, -3}) {
        TWizardLink link;
        EventLog log(link);
        // The step is taken as given, not clamped: 11 has no signal of its own, so only the change
        // is fired.
        link.GotoStep(step);
        EXPECT_EQ(log.events, std::vector<std::string>{"change prev0"}) << step;
        EXPECT_EQ(link.Step(), step);
    }
}

TEST(TWizardLink, DisablesBackOnTheFirstAndNextOnTheLastStepOnly)
{
    QPushButton back;
    QPushButton next;
    TWizardLink link;
    link.SetMaxSteps(4);
    link.SetButtonBack(&back);
    link.SetButtonNext(&next);

    const struct {
        int step;
        bool backEnabled;
        bool nextEnabled;
    } cases[] = {{1, false, true}, {2, true, true}, {3, true, true}, {4, true, false}};
    for (const auto& [step, backEnabled, nextEnabled] : cases) {
        // The navigator only switches buttons off, so one left off by the case before would spoil
        // the next.
        back.setEnabled(true);
        next.setEnabled(true);
        link.GotoStep(step);
        EXPECT_EQ(back.isEnabled(), backEnabled) << step;
        EXPECT_EQ(next.isEnabled(), nextEnabled) << step;
    }
    // The navigator never enables a button again.
    link.GotoStep(1);
    link.GotoStep(2);
    EXPECT_FALSE(back.isEnabled());
}

TEST(TWizardLink, WorksWithoutButtonsAndAfterTheyAreGone)
{
    TWizardLink link;
    link.GotoStep(1);
    {
        QPushButton back;
        link.SetButtonBack(&back);
    }
    // The button died with the block above; a plain pointer kept by the navigator would now be
    // dangling.
    link.GotoStep(1);
    EXPECT_EQ(link.ButtonBack(), nullptr);
}

} // namespace
} // namespace bexa
