/*
 * Keeps an ini file in memory as a list of classified lines, each holding its original text next
 * to the parsed section, key or value. The constructor loads the file once and reads are answered
 * from that list. Changes edit the list and then call save(), which writes all lines again.
 * Lookups are linear and give an index into lines_ or -1; such an index holds only until lines are
 * inserted or erased before it.
 */
#include "platform/IniFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace platform {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Integers as the profile functions' callers accept them: decimal with an
// optional sign, or hexadecimal written "0x..." or "$...".
std::optional<int> parseInteger(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    int value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toInt(&ok, 16);
    else if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toInt(&ok, 16);
    else
        value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

IniFile::IniFile(QString path, Access access) : path_(std::move(path)), access_(access) {
    load();
}

void IniFile::load() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return; // a missing or unreadable file reads as empty: every key gives its default
    const QByteArray bytes = file.readAll();
    // The member starts as "\r\n" and changes only when the file has line feeds but not one
    // "\r\n". A file with mixed line ends is thus saved with "\r\n" throughout, and so is a new
    // file.
    if (!bytes.contains("\r\n") && bytes.contains('\n'))
        lineEnd_ = QStringLiteral("\n");
    QString text = decodeTextFile(bytes);
    // A byte order mark left in the text would sit before the "[" of the first header and keep
    // that line from being seen as a section.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList rawLines = text.split(QLatin1Char('\n'));
    // Text ending in a line feed splits into one empty piece too many: "a\nb\n" gives three. If it
    // stayed, each save would add a blank line at the end. An empty file also ends up with no
    // lines this way.
    if (!rawLines.isEmpty() && rawLines.last().isEmpty())
        rawLines.removeLast();
    for (QString raw : rawLines) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        Line line;
        line.text = raw;
        const QString t = raw.trimmed();
        // Text after the first "]" is ignored for the name: "[ Main ] x" gives "Main". A "["
        // without "]" falls through to the key test below.
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            line.kind = Line::Section;
            line.section = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) &&
                   t.contains(QLatin1Char('='))) {
            // Only the first "=" separates, so "url=a=b" has the key "url" and the value "a=b".
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            line.kind = Line::Key;
            line.key = t.left(eq).trimmed();
            line.value = t.mid(eq + 1).trimmed();
        }
        // Blank lines, comments and unknown lines are stored too, with kind Other, so that save()
        // can write them back.
        lines_.push_back(line);
    }
}

// Writes the lines as UTF-8, each followed by lineEnd_, the last one included. QSaveFile collects
// the output in a temporary file and commit() puts it in place of the old one; if a step fails,
// the old file stays as it was.
void IniFile::save() const {
    QString text;
    for (const Line& line : lines_) {
        text += line.text;
        text += lineEnd_;
    }
    QSaveFile file(path_);
    // The new file takes the old one's mode unless told otherwise; set
    // before a byte is written, so no secret is ever readable by others.
    const bool opened = file.open(QIODevice::WriteOnly) &&
                        (access_ != Access::OwnerOnly ||
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (!opened || file.write(text.toUtf8()) < 0 || !file.commit())
        throw IniWriteError(QStringLiteral("Kan het bestand \"%1\" niet opslaan: %2")
                                .arg(path_, file.errorString()));
}

// The first match wins: when a section name occurs twice, lookups see only the first block.
int IniFile::findSection(const QString& section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && sameName(lines_[i].section, section))
            return static_cast<int>(i);
    return -1;
}

// One past the section's last line: the index of the next header, or lines_.size() for the last
// section. Comments standing above the next header therefore count as part of this section.
int IniFile::sectionEnd(int headerIndex) const {
    size_t i = static_cast<size_t>(headerIndex) + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section)
        ++i;
    return static_cast<int>(i);
}

int IniFile::findKey(const QString& section, const QString& key) const {
    const int header = findSection(section);
    if (header < 0)
        return -1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[size_t(i)].kind == Line::Key && sameName(lines_[size_t(i)].key, key))
            return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const int i = findKey(section, key);
    // A key that is present with nothing after "=" gives an empty string, not the default.
    return i < 0 ? defaultValue : lines_[size_t(i)].value;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    return parseInteger(lines_[size_t(i)].value).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // The default travels as 1 or 0 through readInteger(). Any number other than 0 is true, and
    // text such as "yes" is no number, so it gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    setValue(section, key, value);
    save();
}

void IniFile::writeStrings(const QString& section, const QList<QPair<QString, QString>>& values) {
    // When a key occurs twice in the list, the second finds the line set by the first and replaces
    // it.
    for (const auto& [key, value] : values)
        setValue(section, key, value);
    save();
}

// Adds quotes only where reading would change the value: around outer blanks, and around a value
// that already has its own quotes, since unquoted() takes one pair off. A password "x" written
// with its quotes gets a second pair and comes back with the first.
QString IniFile::quoted(const QString& value) {
    const bool inQuotes =
        value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    if (value != value.trimmed() || inQuotes)
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

QString IniFile::unquoted(const QString& value) {
    // The length test keeps a value that is a single quote character, which would otherwise count
    // as both opening and closing quote.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

IniFile::Line IniFile::makeKeyLine(const QString& key, const QString& value) {
    Line line;
    line.kind = Line::Key;
    line.key = key;
    // Trimmed as load() would do it, so a read gives the same value before and after the file is
    // loaded again.
    line.value = value.trimmed();
    line.text = key + QLatin1Char('=') + line.value;
    return line;
}

int IniFile::ensureSection(const QString& section) {
    const int header = findSection(section);
    if (header >= 0)
        return header;
    Line headerLine;
    headerLine.kind = Line::Section;
    headerLine.section = section;
    headerLine.text = QLatin1Char('[') + section + QLatin1Char(']');
    lines_.push_back(headerLine);
    return static_cast<int>(lines_.size()) - 1;
}

// Changes memory only; the public methods save afterwards, which lets writeStrings() set many keys
// with one write.
void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const int existing = findKey(section, key);
    if (existing >= 0) {
        // Keep the spelling of the key found in the file.
        lines_[size_t(existing)] = makeKeyLine(lines_[size_t(existing)].key, value);
        return;
    }
    const int header = ensureSection(section);
    // After the section's last key, so that trailing blank lines stay between sections.
    int insertAt = header + 1;
    const int end = sectionEnd(header);
    // With the header at 3, keys at 4 and 5, a blank line at 6 and the next header at 7, insertAt
    // ends at 6. Comments count as content, so the new key goes below them. In a section without
    // content it goes right under the header.
    for (int i = header + 1; i < end; ++i)
        if (lines_[size_t(i)].kind != Line::Other || !lines_[size_t(i)].text.trimmed().isEmpty())
            insertAt = i + 1;
    lines_.insert(lines_.begin() + insertAt, makeKeyLine(key, value));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const {
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

// Lists headers as they stand in the file, so a repeated section name appears more than once.
QStringList IniFile::sections() const {
    QStringList result;
    for (const Line& line : lines_)
        if (line.kind == Line::Section)
            result << line.section;
    return result;
}

QStringList IniFile::readSection(const QString& section) const {
    QStringList keys;
    const int header = findSection(section);
    if (header < 0)
        return keys;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[size_t(i)].kind == Line::Key)
            keys << lines_[size_t(i)].key;
    return keys;
}

// Rebuilt from the parsed parts, so a line "Name = x" is returned as "Name=x".
QStringList IniFile::readSectionValues(const QString& section) const {
    QStringList values;
    const int header = findSection(section);
    if (header < 0)
        return values;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[size_t(i)].kind == Line::Key)
            values << lines_[size_t(i)].key + QLatin1Char('=') + lines_[size_t(i)].value;
    return values;
}

void IniFile::eraseSection(const QString& section) {
    const int header = findSection(section);
    if (header < 0)
        return;
    // Removes from the header up to the next one, with the blank lines and comments in between. An
    // unknown section returns earlier, without touching the disk.
    lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
    save();
}

void IniFile::replaceSection(const QString& section, const QList<QPair<QString, QString>>& values) {
    // Built as given: unlike writeStrings(), a key that occurs twice gives two lines, of which
    // findKey() finds the first.
    std::vector<Line> keyLines;
    for (const auto& [key, value] : values)
        keyLines.push_back(makeKeyLine(key, value));
    const int header = ensureSection(section);
    // Everything of the old section goes, blank lines and comments included.
    lines_.erase(lines_.begin() + header + 1, lines_.begin() + sectionEnd(header));
    // The header line itself stays, with the spelling it has in the file, and the new keys follow
    // it in list order.
    lines_.insert(lines_.begin() + header + 1, keyLines.begin(), keyLines.end());
    save();
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    const int i = findKey(section, key);
    if (i < 0)
        return;
    // Removes the first line with this key; other lines of the section stay in place.
    lines_.erase(lines_.begin() + i);
    save();
}

} // namespace platform
