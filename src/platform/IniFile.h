#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace platform {

// Raised when an ini file cannot be written; the text is for the user.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// An ini file as the classic profile functions read and write it: section and
// key names are compared without regard to case, a missing key gives the
// caller's default, values are kept as written (only the blanks around them are
// dropped). Every write goes to disk at once, whole or not at all; comments,
// unknown lines and the order of sections and keys are kept.
class IniFile {
public:
    // Who may read the file once it was written: a file that holds passwords
    // is its owner's alone, whatever mode it had before.
    enum class Access { Default, OwnerOnly };

    explicit IniFile(QString path, Access access = Access::Default);

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    // Sets several keys of one section in one write; other keys stay.
    void writeStrings(const QString& section, const QList<QPair<QString, QString>>& values);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    // Key names of a section, in file order.
    QStringList readSection(const QString& section) const;
    // "key=value" lines of a section, in file order.
    QStringList readSectionValues(const QString& section) const;

    void eraseSection(const QString& section);
    // Replaces a section's keys by these, in one write (the section is added
    // at the end when it is new).
    void replaceSection(const QString& section, const QList<QPair<QString, QString>>& values);
    void deleteKey(const QString& section, const QString& key);

    // Values lose their surrounding blanks and one pair of enclosing double
    // quotes when the classic profile functions read them. A value that must
    // keep its blanks (a password) is written through quoted() and read back
    // through unquoted().
    static QString quoted(const QString& value);
    static QString unquoted(const QString& value);

private:
    struct Line {
        QString text;    // the line as read, for lines we do not rewrite
        QString section; // for a section header: its name
        QString key;     // for a key line: its name
        QString value;   // for a key line: its value
        enum Kind { Other, Section, Key } kind = Other;
    };

    static Line makeKeyLine(const QString& key, const QString& value);
    void load();
    void save() const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // The header line of a section, added at the end when there is none.
    int ensureSection(const QString& section);
    int findSection(const QString& section) const;
    int sectionEnd(int headerIndex) const;
    int findKey(const QString& section, const QString& key) const;

    QString path_;
    Access access_ = Access::Default;
    std::vector<Line> lines_;
    QString lineEnd_ = QStringLiteral("\r\n");
};

} // namespace platform
