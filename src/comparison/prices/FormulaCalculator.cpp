/*
 * Turns a formula text into a number in stages: count the parentheses, cut the text into tokens,
 * insert the unwritten products, then replace the innermost group by its result until no
 * parentheses are left. The remaining flat list goes through the same evaluateGroup() as the
 * groups did. Faults travel as a code beside the value, and a stage that ends with one stops the
 * evaluation. Nothing is kept between calls.
 */
#include "comparison/prices/FormulaCalculator.h"

#include <cmath>
#include <vector>

namespace comparison::formula {

namespace {

constexpr QChar kSeparator = u',';

// Other stands for a character the tokenizer does not know, a space included. It stays in the list
// so that evaluateGroup() can refuse the formula instead of silently skipping it.
enum class Kind { Num, Plus, Minus, Mul, Div, Root, Open, Close, Other };

struct Tok {
    Kind kind;
    double value = 0.0;
};

bool isOperator(Kind k) {
    return k == Kind::Plus || k == Kind::Minus || k == Kind::Mul || k == Kind::Div;
}
bool isSign(Kind k) {
    return k == Kind::Plus || k == Kind::Minus;
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool startsNumber(QChar c) {
    return isDigit(c) || c == kSeparator;
}

// Keeps the first code found: it names the first fault of the formula.
void flag(int& code, int c) {
    if (code == Correct)
        code = c;
}

// Reads one run of digits and separators; a separator at either end stands
// for a zero there.
Tok readNumber(QString run, int& code) {
    // The cut comes before the separator count, so separators beyond the limit no longer matter.
    if (run.size() > kMaxNumberLength)
        run.truncate(kMaxNumberLength);
    if (run.count(kSeparator) > 1) {
        flag(code, TwoSeparators);
        return {Kind::Num, 0.0};
    }
    // "5," becomes "5,0" and ",5" becomes "0,5". A lone "," passes through both steps and ends as
    // "0,0", which is refused next.
    if (run.endsWith(kSeparator))
        run.append(u'0');
    if (run.startsWith(kSeparator))
        run.prepend(u'0');
    // The test is on the text, not the value: "0" and "0,00" are accepted as zero.
    if (run == QLatin1String("0,0"))
        flag(code, EmptyNumber);
    run.replace(kSeparator, u'.');
    bool ok = false;
    const double v = run.toDouble(&ok);
    if (!ok)
        flag(code, NotAFormula);
    return {Kind::Num, ok ? v : 0.0};
}

// A run of digits and separators is taken whole, so two Num tokens never come out side by side
// here; that arises later, when groups are replaced by their results.
std::vector<Tok> tokenize(const QString& text, int& code) {
    std::vector<Tok> out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (startsNumber(c)) {
            qsizetype j = i;
            while (j < text.size() && startsNumber(text[j]))
                ++j;
            out.push_back(readNumber(text.mid(i, j - i), code));
            i = j;
            continue;
        }
        Kind k = Kind::Other;
        switch (c.unicode()) {
        case u'+':
            k = Kind::Plus;
            break;
        case u'-':
            k = Kind::Minus;
            break;
        case u'*':
            k = Kind::Mul;
            break;
        case u'/':
            k = Kind::Div;
            break;
        case u'w':
        case u'W':
            k = Kind::Root;
            break;
        case u'(':
            k = Kind::Open;
            break;
        case u')':
            k = Kind::Close;
            break;
        default:
            break;
        }
        out.push_back({k});
        ++i;
    }
    return out;
}

// A digit before "(" or a root, or after ")", multiplies; ")(" stays as it
// is, so that two results side by side are refused.
std::vector<Tok> insertImplicitProducts(const std::vector<Tok>& in) {
    std::vector<Tok> out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (i > 0) {
            // Both kinds are read from the untouched input, so an inserted product cannot
            // influence the next pair. "2(3+4)w9" becomes 2*(3+4)*w9, which is 42.
            const Kind prev = in[i - 1].kind;
            const Kind cur = in[i].kind;
            if ((prev == Kind::Num && (cur == Kind::Open || cur == Kind::Root)) ||
                (prev == Kind::Close && (cur == Kind::Num || cur == Kind::Root)))
                out.push_back({Kind::Mul});
        }
        out.push_back(in[i]);
    }
    return out;
}

// One group without parentheses (`deelstring`).
Result evaluateGroup(std::vector<Tok> t) {
    Result r;
    int& code = r.code;
    // Inserted products count towards the limit as well. An empty list comes from "()" or from an
    // empty formula.
    if (t.empty() || static_cast<int>(t.size()) > kMaxTokens) {
        code = NotAFormula;
        return r;
    }
    for (const Tok& tok : t)
        if (tok.kind == Kind::Other || tok.kind == Kind::Open || tok.kind == Kind::Close) {
            code = NotAFormula;
            return r;
        }
    // One leading plus is dropped, so "+5" is 5. A lone "+" leaves nothing, hence the second test
    // for empty before front() is used.
    if (t.front().kind == Kind::Plus)
        t.erase(t.begin());
    if (t.empty()) {
        code = EndsWithOperator;
        return r;
    }
    if (t.front().kind == Kind::Mul || t.front().kind == Kind::Div)
        flag(code, StartsWithOperator);
    if (isOperator(t.back().kind) || t.back().kind == Kind::Root)
        flag(code, EndsWithOperator);
    if (code != Correct)
        return r;

    // "+-" or "-+" at the start or after a number is one minus.
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        // "5+-3" becomes "5-3". A pair after "*" or "/" is left as it is and refused later by
        // signedNumber(): "2*+-3" gives OperatorPair.
        const bool pair = isSign(t[i].kind) && isSign(t[i + 1].kind) && t[i].kind != t[i + 1].kind;
        if (pair && (i == 0 || t[i - 1].kind == Kind::Num)) {
            t[i].kind = Kind::Minus;
            t.erase(t.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    // Checks neighbours before anything is calculated. A sign after "*" or "/" passes, as in
    // "2*-3", because signedNumber() reads it; a root after a root does not.
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const Kind a = t[i].kind;
        const Kind b = t[i + 1].kind;
        if (a == Kind::Num && b == Kind::Num)
            flag(code, TwoSeparators);
        else if (a == b)
            flag(code, OperatorPair);
        else if (isSign(a) && (b == Kind::Mul || b == Kind::Div))
            flag(code, OperatorPair);
        else if ((a == Kind::Mul && b == Kind::Div) || (a == Kind::Div && b == Kind::Mul))
            flag(code, OperatorPair);
    }
    if (code != Correct)
        return r;

    // Square roots take the number after them.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Kind::Root)
            continue;
        if (i + 1 >= t.size() || t[i + 1].kind != Kind::Num) {
            flag(code, RootOfOperator);
            return r;
        }
        // The root and its number shrink to one number before products and sums are read, so a
        // root binds tightest: "w9+7" is 10.
        t[i] = {Kind::Num, std::sqrt(t[i + 1].value)};
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    // A leading minus belongs to the first number.
    if (t.size() >= 2 && t[0].kind == Kind::Minus && t[1].kind == Kind::Num) {
        // term() wants a number first and would refuse the sign. "-3+5" becomes the two numbers -3
        // and 5 with a plus between them, which gives 2.
        t[1].value = -t[1].value;
        t.erase(t.begin());
    }

    // The position is shared by both lambdas below; each moves it past the tokens it has used.
    size_t pos = 0;
    // Reads the operand after "*" or "/", with at most one sign: "6*-2" is -12.
    const auto signedNumber = [&](double& out) {
        double sign = 1.0;
        if (pos < t.size() && isSign(t[pos].kind)) {
            sign = t[pos].kind == Kind::Minus ? -1.0 : 1.0;
            ++pos;
        }
        if (pos >= t.size() || t[pos].kind != Kind::Num) {
            flag(code, OperatorPair);
            return false;
        }
        out = sign * t[pos++].value;
        return true;
    };
    // Products and quotients, left to right.
    const auto term = [&](double& out) {
        if (pos >= t.size() || t[pos].kind != Kind::Num) {
            flag(code, OperatorPair);
            return false;
        }
        out = t[pos++].value;
        while (pos < t.size() && (t[pos].kind == Kind::Mul || t[pos].kind == Kind::Div)) {
            const bool divide = t[pos++].kind == Kind::Div;
            double operand = 0.0;
            if (!signedNumber(operand))
                return false;
            if (!divide) {
                out *= operand;
            } else if (operand == 0.0) {
                // The quotient is skipped and reading goes on; the code already marks the result
                // as refused.
                flag(code, DivisionByZero);
            } else {
                out /= operand;
            }
        }
        return true;
    };
    // Sums the terms from left to right. In "8/4*3-1" the first term() gives 2, then 6, and stops
    // at the minus; the second gives 1, so the total is 5.
    double total = 0.0;
    if (!term(total))
        return r;
    while (pos < t.size()) {
        if (!isSign(t[pos].kind)) {
            flag(code, TwoSeparators);
            return r;
        }
        const bool subtract = t[pos++].kind == Kind::Minus;
        double value = 0.0;
        if (!term(value))
            return r;
        total += subtract ? -value : value;
    }
    // Large products can overflow to infinity: eight factors of 40 digits already exceed what a
    // double holds.
    if (!std::isfinite(total))
        flag(code, NotAFormula);
    r.value = total;
    return r;
}

} // namespace

Result bereken_formule(const QString& formula) {
    Result r;
    int depth = 0;
    // Stops as soon as a ")" has no partner, so ")(" is refused although the counts are equal.
    for (QChar c : formula) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            break;
    }
    if (depth != 0) {
        r.code = Parentheses;
        return r;
    }
    std::vector<Tok> t = insertImplicitProducts(tokenize(formula, r.code));
    if (r.code != Correct)
        return r;
    // The first ")" and the nearest "(" before it enclose a group without parentheses, and each
    // pass removes one such pair, so the loop ends. "2(3+(4-2))" goes to 2*(3+2), then 2*5, then
    // 10.
    for (;;) {
        size_t close = 0;
        while (close < t.size() && t[close].kind != Kind::Close)
            ++close;
        if (close == t.size())
            break;
        size_t open = close;
        while (t[open].kind != Kind::Open)
            --open; // the counting above guarantees an opening one before
        const Result inner =
            evaluateGroup(std::vector<Tok>(t.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                                           t.begin() + static_cast<std::ptrdiff_t>(close)));
        // An inner fault wins over one further out: "5*(7/0)*" gives DivisionByZero, not
        // EndsWithOperator.
        if (!inner.ok())
            return inner;
        // A negative result goes back in as a factor "1*-x", so that its sign
        // survives whatever stands before it.
        std::vector<Tok> put;
        if (inner.value < 0)
            put = {{Kind::Num, 1.0}, {Kind::Mul}, {Kind::Minus}, {Kind::Num, -inner.value}};
        else
            put = {{Kind::Num, inner.value}};
        // The end is one past `close`, so both parentheses go with their contents and the result
        // lands where "(" stood.
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(open),
                t.begin() + static_cast<std::ptrdiff_t>(close) + 1);
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(open), put.begin(), put.end());
    }
    return evaluateGroup(std::move(t));
}

// Keep this set in step with the characters tokenize() recognises. It judges one character, not
// its place in the formula.
bool acceptsKey(QChar c) {
    return isDigit(c) || c == kSeparator || QStringLiteral("+-*/()wW").contains(c);
}

} // namespace comparison::formula
