#pragma once

#include <QString>

namespace comparison::formula {

// The formula calculator's arithmetic: numbers in the Dutch form, the four
// operators, parentheses and "w" for a square root. Multiplication and
// division go left to right, as arithmetic does. A digit next to a
// parenthesis multiplies ("2(3+4)" is 14).
//
// The error codes tell why a formula is refused; the window shows one
// message for all of them.
enum Code {
    Correct = 0,
    EndsWithOperator = 1,   // "5*", "3w"
    TwoSeparators = 2,      // "1,2,3"; two results side by side: "(1)(2)"
    OperatorPair = 3,       // "5--3", "2+*3", "6*/2"
    RootOfOperator = 4,     // "w-4"
    DivisionByZero = 5,     // "7/0"
    StartsWithOperator = 6, // "*5"
    EmptyNumber = 7,        // "," or "0,0"
    Parentheses = 8,        // "(2+3", "2+3)"
    NotAFormula = 9,        // "()", a pasted letter, more than 50 tokens in a group
};

struct Result {
    double value = 0.0;
    int code = Correct;
    bool ok() const { return code == Correct; }
};

// The most tokens one group (between a pair of parentheses, or the whole
// formula) may hold.
constexpr int kMaxTokens = 50;
// A run of digits longer than this keeps its first characters.
constexpr int kMaxNumberLength = 40;

// Evaluates a whole formula (`bereken_formule`).
Result bereken_formule(const QString& formula);

// Whether the input field lets `c` through while typing.
bool acceptsKey(QChar c);

} // namespace comparison::formula
