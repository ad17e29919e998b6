#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Qt texts in tests: a short way to write them, and readable failure
// messages for them in GoogleTest.

// A text written in the source as UTF-8.
inline QString S(const char* text) {
    return QString::fromUtf8(text);
}

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *os << ']';
}

// For the messages streamed after an expectation (`<< code`).
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}
