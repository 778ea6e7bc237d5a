// The invoice form and the mailer print every amount and date through these.
#include "platform/core/Formatting.h"

#include <benchmark/benchmark.h>

namespace {

void currencyAmount(benchmark::State& state)
{
    const bexa::LocaleInfo locale = bexa::LocaleInfo::us();
    long double amount = 1234.56L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bexa::Format::floatToStrF(amount, bexa::FloatFormat::Currency, 8, 2, locale));
        // The amount grows by a cent each time, so the calls do not all format the same digits.
        amount += 0.01L;
    }
}
BENCHMARK(currencyAmount);

void generalNumber(benchmark::State& state)
{
    const bexa::LocaleInfo locale = bexa::LocaleInfo::us();
    long double value = 19.99L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bexa::Format::floatToStr(value, locale));
        // The step of 0.37 varies the decimals from call to call, while DoNotOptimize keeps the
        // otherwise unused result from being dropped.
        value += 0.37L;
    }
}
BENCHMARK(generalNumber);

void invoiceDate(benchmark::State& state)
{
    const bexa::LocaleInfo locale = bexa::LocaleInfo::us();
    int day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bexa::Format::formatDateTime("mmmm dd, yyyy", 36134.5 + day, locale));
        // Moves on one day per call and wraps after 3650 days, about ten years, so months of every
        // name come up and the date stays in a bounded range.
        day = (day + 1) % 3650;
    }
}
BENCHMARK(invoiceDate);

void dateRangeTerm(benchmark::State& state)
{
    const bexa::LocaleInfo locale = bexa::LocaleInfo::us();
    for (auto _ : state)
        benchmark::DoNotOptimize(bexa::Format::tryStrToDateTime("12/15/98 23:59", locale));
}
BENCHMARK(dateRangeTerm);

} // namespace
