#pragma once

namespace bexa {

// Words the invoice prints in place of its English labels.
enum class TranslatedWord {
    Account,
    Balance,
    Credit,
    Date,
    Estimate,
    Number,
    Shipping,
    Subtotal,
    Terms,
    Total,
};

} // namespace bexa
