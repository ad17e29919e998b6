#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Database;
}

namespace comparison {

// The work package codes (STABU codes) with their descriptions, and the
// search over them that the code picker and the assessment rules window
// offer: a case-sensitive piece of the code and description run together.
class CodePicker {
public:
    struct Code {
        QString code;
        QString description;
    };

    void load(platform::Database& db);
    void setCodes(std::vector<Code> codes) { codes_ = std::move(codes); }
    const std::vector<Code>& codes() const { return codes_; }

    // The entries ("code - description") whose code and description joined
    // without a separator contain `text`; none for an empty text.
    QStringList search(const QString& text) const;

    // The code of a picked entry: the text before its first "-", trimmed;
    // empty when there is no "-".
    static QString codeOfEntry(const QString& entry);
    static QString entry(const Code& c) { return c.code + QStringLiteral(" - ") + c.description; }

private:
    std::vector<Code> codes_;
};

} // namespace comparison
