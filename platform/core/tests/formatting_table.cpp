// Answers the Python oracle's questions, one line each on stdin:
//   date <day> <fraction numerator> <fraction denominator>  -> "y m d dayOfWeek h n s ms serial"
//   float <mantissa> <binary exponent> <format> <precision> <digits>  -> floatToStrF under US conventions
// The float is mantissa x 2^exponent, exact in the extended type.
#include "platform/core/DateTime.h"
#include "platform/core/Formatting.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Splits at blanks, and a run of blanks counts as one. The results are views into the caller's
// text, so that text must outlive them.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> result;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        line.remove_prefix(start);
        // The last word has no blank after it: find then returns npos, which min turns into the
        // rest of the line.
        const std::size_t end = std::min(line.find(' '), line.size());
        result.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return result;
}

// Parses without regard to the locale. Text that does not start with a number leaves the zero from
// T{}, and characters after the number are ignored.
template <typename T>
T number(std::string_view text)
{
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Needs all four words of a date question, since they are read by position. The date parts are
// encoded again for the last field, so the oracle also sees whether decodeDate and encodeDate
// agree.
std::string dateLine(const std::vector<std::string_view>& w)
{
    const double value = bexa::DateTime::combine(number<long long>(w[1]),
                                                 number<double>(w[2]) / number<double>(w[3]));
    const bexa::CalendarDate date = bexa::DateTime::decodeDate(value);
    const bexa::TimeOfDay time = bexa::DateTime::decodeTime(value);
    const double serial = bexa::DateTime::encodeDate(date.year, date.month, date.day);
    // Each of the nine fields is followed by a blank, the last one too.
    std::string line;
    for (const long long part : {static_cast<long long>(date.year), static_cast<long long>(date.month),
                                 static_cast<long long>(date.day),
                                 static_cast<long long>(bexa::DateTime::dayOfWeek(value)),
                                 static_cast<long long>(time.hour), static_cast<long long>(time.minute),
                                 static_cast<long long>(time.second), static_cast<long long>(time.millisecond),
                                 static_cast<long long>(serial)})
        line += bexa::Format::intToStr(part) + " ";
    return line;
}

// Needs six words. ldexp only moves the binary exponent, so no decimal rounding enters the value:
// mantissa 3 with exponent -2 gives 0.75.
std::string floatLine(const std::vector<std::string_view>& w)
{
    const long double value = std::ldexp(static_cast<long double>(number<long long>(w[1])), number<int>(w[2]));
    const auto format = static_cast<bexa::FloatFormat>(number<int>(w[3]));
    return bexa::Format::floatToStrF(value, format, number<int>(w[4]), number<int>(w[5]), bexa::LocaleInfo::us());
}

} // namespace

int main()
{
    std::string input;
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        input.append(buffer, read);

    std::string output;
    std::string_view rest = input;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const auto w = words(rest.substr(0, end));
        // Skips the line break as well. A last line without one has end equal to the size, and min
        // keeps the removal within the text.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (w.empty())
            continue;
        // Any first word other than "date" is answered as a float question.
        output += (w[0] == "date" ? dateLine(w) : floatLine(w)) + "\n";
    }
    std::fwrite(output.data(), 1, output.size(), stdout);
}
