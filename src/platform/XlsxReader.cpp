#include "platform/XlsxReader.h"

#include "platform/Dates.h"
#include "platform/ZipReader.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

// The members of a ZIP file, unpacked while they are read.
class ZipPackage : public XlsxPackage {
public:
    ZipReader zip;

    std::unique_ptr<QIODevice> member(const QString& path) override {
        return zip.openPath(path, XlsxReader::kWorkbookCap);
    }
    qint64 packedSize() const override { return zip.size(); }
};

// A member's bytes as they come, counted against what is left of the
// workbook's cap: the cap holds before the bytes are kept anywhere.
class BudgetDevice : public QIODevice {
public:
    BudgetDevice(std::unique_ptr<QIODevice> inner, qint64& budget)
        : inner_(std::move(inner)), budget_(budget) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return finished_; }
    qint64 bytesAvailable() const override { return finished_ ? 0 : 1; }
    bool exceeded() const { return exceeded_; }
    bool damaged() const { return damaged_; }

    // Reads what is left, so that a ZIP member's checksum is checked too.
    void drain() {
        char buffer[65536];
        while (!finished_ && read(buffer, sizeof buffer) > 0) {
        }
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (finished_)
            return exceeded_ || damaged_ ? -1 : 0;
        if (maxSize <= 0)
            return 0;
        const qint64 n = inner_->read(data, maxSize);
        if (n < 0) {
            finished_ = damaged_ = true;
            return -1;
        }
        if (n == 0) {
            finished_ = true;
            return 0;
        }
        budget_ -= n;
        if (budget_ < 0) {
            finished_ = exceeded_ = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<QIODevice> inner_;
    qint64& budget_;
    bool finished_ = false;
    bool exceeded_ = false;
    bool damaged_ = false;
};

// Qt's XML reader keeps every element that is open, about 170 bytes each:
// a cell that nests an element millions deep would cost gigabytes and
// seconds. No part of a workbook nests deeper than a few levels, so the
// reading ends as damaged past kMaxDepth, as the RTF reader does. Every
// reading of a member goes through this class, its own skip included
// (QXmlStreamReader's skipCurrentElement would read past the bound).
class XmlReader : public QXmlStreamReader {
public:
    static constexpr int kMaxDepth = 512;

    explicit XmlReader(QIODevice* device) : QXmlStreamReader(device) {}

    TokenType readNext() {
        const TokenType token = QXmlStreamReader::readNext();
        if (token == StartElement && ++depth_ > kMaxDepth)
            raiseError(QStringLiteral("te diep genest"));
        else if (token == EndElement)
            --depth_;
        return token;
    }
    // Reads to the end of the element the reader stands on.
    void skipCurrentElement() {
        for (int depth = 1; depth > 0 && !atEnd();) {
            const TokenType token = readNext();
            if (token == StartElement)
                ++depth;
            else if (token == EndElement)
                --depth;
        }
    }

private:
    int depth_ = 0;
};

// "B12" as (row 11, col 1); nothing for a reference that is no cell.
std::optional<std::pair<int, int>> parseCellRef(QStringView ref) {
    qsizetype i = 0;
    qint64 col = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (col > XlsxReader::kMaxCols)
            return std::nullopt;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return std::nullopt;
    qint64 row = 0;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit() || ref[i].unicode() >= 128)
            return std::nullopt;
        row = row * 10 + (ref[i].unicode() - u'0');
        if (row > XlsxReader::kMaxRows)
            return std::nullopt;
    }
    if (row < 1)
        return std::nullopt;
    return std::make_pair(static_cast<int>(row - 1), static_cast<int>(col - 1));
}

// Characters XML cannot carry stand in a string as "_xHHHH_" (and a
// literal "_x" that would read as such as "_x005F_x"); this gives the text
// back.
QString decodeEscapes(const QString& text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += QStringView(text).mid(done, m.capturedStart() - done);
        result += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        done = m.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}

// The text of the element the reader stands on, its children's text
// included, read in a loop: a file that nests elements a million deep must
// not exhaust the stack, as a recursive reading would.
QString elementText(XmlReader& xml) {
    QString text;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

// The text of a string item (<si> or <is>): its <t> parts, the phonetic runs
// (<rPh>) left out. The reader stands on the item's start.
QString readStringItem(XmlReader& xml) {
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += elementText(xml);
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return decodeEscapes(text);
}

// A member path from a relationship's target, relative to the folder "xl".
QString memberPath(const QString& target) {
    QString path = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
    path = QDir::cleanPath(path);
    while (path.startsWith(QLatin1String("../")))
        path = path.mid(3);
    return path;
}

// How the spreadsheet's built-in number formats show a number.
quint8 builtInShown(int id) {
    using S = XlsxValue::Shown;
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return S::DateShown;
    if (id == 18 || id == 20)
        return S::TimeShown;
    if (id == 19 || id == 21 || id == 45 || id == 47)
        return S::TimeShown | S::SecondsShown;
    if (id == 22)
        return S::DateShown | S::TimeShown;
    return S::Plain;
}

// How a format code shows a positive number: its first section, without
// quoted text, escaped characters, fills, paddings and bracketed parts,
// shows a date when it names a day or a year, a time when it names hours or
// seconds ("m" alone is a month or a minute). An elapsed time ("[h]:mm")
// counts hours, not a time of day, and stays a number.
quint8 formatShown(QStringView code) {
    using S = XlsxValue::Shown;
    quint8 shown = S::Plain;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            if (close < 0)
                break;
            i = close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            if (close < 0)
                break;
            const QStringView inside = code.mid(i + 1, close - i - 1);
            if (!inside.isEmpty() && QStringLiteral("hHmMsS").contains(inside[0]))
                return S::Plain;
            i = close;
        } else if (code.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            shown |= S::TimeShown;
            i += 4;
        } else if (code.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            shown |= S::TimeShown;
            i += 2;
        } else {
            switch (c.toLower().unicode()) {
            case u'd':
            case u'y':
                shown |= S::DateShown;
                break;
            case u'h':
                shown |= S::TimeShown;
                break;
            case u's':
                shown |= S::TimeShown | S::SecondsShown;
                break;
            default:
                break;
            }
        }
    }
    return shown;
}

// A date serial as the format shows it: the date in the shown date pattern,
// the time as "14:30"; empty when the number is no date of the calendar.
QString shownDate(double serial, quint8 shown) {
    using S = XlsxValue::Shown;
    if (!(serial >= 0 && serial < 2958466)) // up to 31-12-9999
        return {};
    double days = std::floor(serial);
    qint64 seconds = std::llround((serial - days) * 86400);
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    QString text;
    if (shown & S::DateShown) {
        QDate date;
        if (shown & S::From1904)
            date = QDate(1904, 1, 1).addDays(static_cast<qint64>(days));
        else if (days >= 1)
            // The spreadsheet counts a 29 February 1900 that never was.
            date = QDate(1899, 12, days < 61 ? 31 : 30).addDays(static_cast<qint64>(days));
        if (!date.isValid())
            return {};
        text = formatShortDate(date);
    }
    if (shown & S::TimeShown) {
        const QTime time = QTime(0, 0).addSecs(static_cast<int>(seconds));
        if (!text.isEmpty())
            text += u' ';
        text += time.toString((shown & S::SecondsShown) ? QStringLiteral("H:mm:ss")
                                                        : QStringLiteral("H:mm"));
    }
    return text;
}

} // namespace

std::unique_ptr<QIODevice> XlsxMemoryPackage::member(const QString& path) {
    const auto it = members.constFind(path);
    if (it == members.constEnd())
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(*it);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

QString XlsxValue::displayText() const {
    switch (kind) {
    case Kind::Empty:
        return QString();
    case Kind::String:
        return text;
    case Kind::Boolean:
        return number != 0 ? QStringLiteral("WAAR") : QStringLiteral("ONWAAR");
    case Kind::Error:
        return QStringLiteral("FOUT");
    case Kind::Number:
        break;
    }
    if (!std::isfinite(number))
        return QStringLiteral("FOUT");
    if (shown & (DateShown | TimeShown)) {
        const QString date = shownDate(number, shown);
        if (!date.isEmpty())
            return date;
    }
    QString digits = QString::number(number, 'g', 15);
    if (digits.contains(u'e')) {
        digits = QString::number(number, 'f', 10);
        while (digits.contains(u'.') && (digits.endsWith(u'0') || digits.endsWith(u'.')))
            digits.chop(1);
    }
    digits.replace(u'.', u',');
    return digits;
}

QString XlsxValue::exactText() const {
    if (kind != Kind::Number || !std::isfinite(number) || (shown & (DateShown | TimeShown)))
        return displayText();
    // The longest: the smallest subnormal double, 0, and 324 decimals.
    char digits[400];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
    if (end.ec != std::errc())
        return displayText();
    QString text = QString::fromLatin1(digits, end.ptr - digits);
    text.replace(u'.', u',');
    return text;
}

XlsxValue XlsxSheetValues::value(int row, int col) const {
    if (row < 0 || col < 0 || col > 0xffff)
        return {};
    const quint64 wanted = (quint64(row) << 16) | quint64(col);
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), wanted,
                                     [](const Cell& c, quint64 k) { return c.key() < k; });
    if (it == cells_.end() || it->key() != wanted)
        return {};
    XlsxValue value;
    value.kind = static_cast<XlsxValue::Kind>(it->kind);
    value.formula = it->flags & kFormula;
    value.shown = it->flags & 0x0f;
    if (value.kind == XlsxValue::Kind::String || value.kind == XlsxValue::Kind::Error)
        value.text = texts_[size_t(it->text)];
    else
        value.number = it->number;
    return value;
}

void XlsxSheetValues::finish() {
    std::stable_sort(cells_.begin(), cells_.end(),
                     [](const Cell& a, const Cell& b) { return a.key() < b.key(); });
    // Of the cells of one place the last; none without a value (a formula
    // without a stored result is kept: its reader may compute it).
    size_t kept = 0;
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (i + 1 < cells_.size() && cells_[i + 1].key() == cells_[i].key())
            continue;
        const Cell& c = cells_[i];
        const auto kind = static_cast<XlsxValue::Kind>(c.kind);
        const bool hasText = kind == XlsxValue::Kind::String || kind == XlsxValue::Kind::Error;
        if ((kind == XlsxValue::Kind::Empty && !(c.flags & kFormula)) ||
            (kind == XlsxValue::Kind::String && texts_[size_t(c.text)].isEmpty()) ||
            (hasText && (c.flags & kShared)))
            continue;
        cells_[kept++] = c;
        rows_ = std::max(rows_, int(c.row) + 1);
        cols_ = std::max(cols_, int(c.col) + 1);
    }
    cells_.resize(kept);
    cells_.shrink_to_fit();
}

XlsxReader::XlsxReader() = default;
XlsxReader::~XlsxReader() = default;

bool XlsxReader::fail(const QString& text) {
    error_ = text;
    return false;
}

bool XlsxReader::open(const QString& path) {
    auto package = std::make_unique<ZipPackage>();
    if (!package->zip.open(path))
        return fail(QStringLiteral("het bestand %1 is geen excel werkmap")
                        .arg(QDir::toNativeSeparators(path)));
    return open(std::move(package));
}

bool XlsxReader::openData(const QByteArray& data) {
    auto package = std::make_unique<ZipPackage>();
    if (!package->zip.openData(data))
        return fail(QStringLiteral("het bestand is geen excel werkmap"));
    return open(std::move(package));
}

std::unique_ptr<QIODevice> XlsxReader::member(const QString& path) {
    std::unique_ptr<QIODevice> inner = package_->member(path);
    if (!inner)
        return nullptr;
    return std::make_unique<BudgetDevice>(std::move(inner), budget_);
}

QString XlsxReader::memberFault(const QIODevice& device, bool xmlError) const {
    const auto& counted = static_cast<const BudgetDevice&>(device);
    if (counted.exceeded())
        return QStringLiteral("de werkmap is te groot: uitgepakt meer dan %1 MB")
            .arg(cap_ / (1024 * 1024));
    if (counted.damaged() || xmlError)
        return QStringLiteral("beschadigd");
    return {};
}

qint64 XlsxReader::unpackCap(qint64 packedSize) {
    if (packedSize < 0)
        return kWorkbookCap;
    return std::min(kWorkbookCap, std::max(kSmallWorkbook, kMaxPackRatio * packedSize));
}

QString XlsxReader::tooManySheets() {
    return QStringLiteral("de werkmap noemt meer dan %1 werkbladen").arg(kMaxSheets);
}

bool XlsxReader::open(std::unique_ptr<XlsxPackage> package) {
    package_ = std::move(package);
    sheets_.clear();
    sharedPath_.clear();
    xfShown_.clear();
    date1904_ = false;
    cap_ = budget_ = unpackCap(package_->packedSize());
    active_ = 0;
    error_.clear();
    const auto noWorkbook = [this](const QString& fault) {
        return fail(fault.startsWith(QLatin1String("de werkmap"))
                        ? fault
                        : QStringLiteral("het bestand is geen excel werkmap"));
    };

    // Relationship ids to member paths, and where the strings and the
    // formats are kept.
    QHash<QString, QString> targets;
    QString sharedPath = QStringLiteral("xl/sharedStrings.xml");
    QString stylesPath = QStringLiteral("xl/styles.xml");
    if (auto rels = member(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        XmlReader xml(rels.get());
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.name() != QLatin1String("Relationship"))
                continue;
            // A sheet, the strings, the formats and a few more parts each.
            if (targets.size() > kMaxSheets + 64)
                return fail(tooManySheets());
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString target = memberPath(attributes.value(QLatin1String("Target")).toString());
            targets.insert(attributes.value(QLatin1String("Id")).toString(), target);
            const QStringView type = attributes.value(QLatin1String("Type"));
            if (type.endsWith(QLatin1String("/sharedStrings")))
                sharedPath = target;
            else if (type.endsWith(QLatin1String("/styles")))
                stylesPath = target;
        }
        const QString fault = memberFault(*rels, false);
        if (fault.startsWith(QLatin1String("de werkmap")))
            return fail(fault);
    }

    auto workbook = member(QStringLiteral("xl/workbook.xml"));
    if (!workbook)
        return fail(QStringLiteral("het bestand is geen excel werkmap"));
    XmlReader xml(workbook.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView flag = attributes.value(QLatin1String("date1904"));
            date1904_ = flag == QLatin1String("1") || flag == QLatin1String("true");
        } else if (xml.name() == QLatin1String("workbookView")) {
            active_ = attributes.value(QLatin1String("activeTab")).toInt();
        } else if (xml.name() == QLatin1String("sheet")) {
            if (sheets_.size() >= size_t(kMaxSheets))
                return fail(tooManySheets());
            QString id;
            for (const QXmlStreamAttribute& a : attributes)
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
            // Without relationships the sheets are numbered as written.
            QString path = targets.value(id);
            if (path.isEmpty())
                path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheets_.size() + 1);
            sheets_.push_back({attributes.value(QLatin1String("name")).toString(), path});
        }
    }
    if (const QString fault = memberFault(*workbook, xml.hasError()); !fault.isEmpty())
        return noWorkbook(fault);
    if (sheets_.empty())
        return fail(QStringLiteral("het bestand is geen excel werkmap"));
    if (active_ < 0 || active_ >= static_cast<int>(sheets_.size()))
        active_ = 0;
    sharedPath_ = sharedPath;
    return readStyles(stylesPath);
}

bool XlsxReader::readSharedStrings(const std::vector<int>& wanted, std::vector<QString>& texts) {
    texts.assign(wanted.size(), QString());
    const int highest = wanted.empty() ? -1 : wanted.back();
    auto device = member(sharedPath_);
    if (!device)
        return true; // a workbook without strings has none
    XmlReader xml(device.get());
    int index = 0;
    size_t next = 0; // the first wanted index not yet read
    while (!xml.atEnd() && index <= highest) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("si"))
            continue;
        if (next < wanted.size() && wanted[next] == index)
            texts[next++] = readStringItem(xml);
        else
            xml.skipCurrentElement();
        ++index;
    }
    if (index > highest)
        return true; // the rest is not needed
    if (const QString fault = memberFault(*device, xml.hasError()); !fault.isEmpty())
        return fail(fault.startsWith(QLatin1String("de werkmap"))
                        ? fault
                        : QStringLiteral("de teksten van de werkmap zijn beschadigd"));
    return true;
}

bool XlsxReader::readStyles(const QString& path) {
    auto device = member(path);
    if (!device)
        return true; // without formats every number shows as a number
    QHash<int, quint8> custom;
    bool inCellFormats = false;
    XmlReader xml(device.get());
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xfShown_.size() >= size_t(kMaxFormats) || custom.size() >= kMaxFormats) {
            // More formats than a spreadsheet program makes: damaged.
            xml.raiseError(QStringLiteral("te veel opmaak"));
            break;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            custom.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                          formatShown(attributes.value(QLatin1String("formatCode"))));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == QLatin1String("xf")) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            quint8 shown = custom.contains(id) ? custom.value(id) : builtInShown(id);
            if (shown != XlsxValue::Plain && date1904_)
                shown |= XlsxValue::From1904;
            xfShown_.push_back(shown);
        }
    }
    // Formats only change how numbers show: damaged ones show them plainly,
    // but a workbook over its cap is refused as a whole.
    const QString fault = memberFault(*device, xml.hasError());
    if (fault.startsWith(QLatin1String("de werkmap")))
        return fail(fault);
    if (!fault.isEmpty())
        xfShown_.clear();
    return true;
}

QStringList XlsxReader::sheetNames() const {
    QStringList names;
    for (const Sheet& sheet : sheets_)
        names << sheet.name;
    return names;
}

std::optional<XlsxSheetValues> XlsxReader::readSheet(int index, int maxRows, int maxCols) {
    if (!package_ || index < 0 || index >= static_cast<int>(sheets_.size())) {
        fail(QStringLiteral("het werkblad bestaat niet"));
        return std::nullopt;
    }
    maxRows = std::clamp(maxRows, 0, kMaxRows);
    maxCols = std::clamp(maxCols, 0, kMaxCols);
    const QString& name = sheets_[static_cast<size_t>(index)].name;
    auto device = member(sheets_[static_cast<size_t>(index)].path);
    if (!device) {
        fail(QStringLiteral("het werkblad %1 kan niet gelezen worden").arg(name));
        return std::nullopt;
    }
    XlsxSheetValues values;
    using Cell = XlsxSheetValues::Cell;
    bool anyShared = false;
    const auto tooLarge = [&] {
        fail(QStringLiteral("het werkblad %1 is te groot").arg(name));
        return std::nullopt;
    };
    // Cells right of what the caller reads cost parsing all the same: a
    // sheet that holds far more of them than of the cells read is no sheet
    // of the kind the caller expects.
    constexpr qint64 kPassOverAllowance = 65536;
    qint64 kept = 0;
    qint64 passedOver = 0;
    XmlReader xml(device.get());
    int row = -1;
    int col = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            if (ok && (r < 1 || r > maxRows))
                return tooLarge();
            row = ok ? r - 1 : row + 1;
            if (row >= maxRows)
                return tooLarge();
            col = -1;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView ref = attributes.value(QLatin1String("r"));
        if (!ref.isEmpty()) {
            const auto cell = parseCellRef(ref);
            if (!cell)
                return tooLarge();
            row = cell->first;
            col = cell->second;
        } else {
            row = std::max(row, 0);
            ++col;
        }
        if (row >= maxRows || col >= kMaxCols)
            return tooLarge();
        if (col >= maxCols) {
            if (++passedOver > kept + kPassOverAllowance)
                return tooLarge();
            xml.skipCurrentElement();
            continue;
        }
        if (++kept > kMaxCells)
            return tooLarge();
        const QString type = attributes.value(QLatin1String("t")).toString();
        bool styled = false;
        const int style = attributes.value(QLatin1String("s")).toInt(&styled);
        XlsxValue value;
        QString raw;
        bool hasRaw = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("v")) {
                raw = elementText(xml);
                hasRaw = true;
            } else if (xml.name() == QLatin1String("is")) {
                value.kind = XlsxValue::Kind::String;
                value.text = readStringItem(xml);
            } else {
                value.formula = value.formula || xml.name() == QLatin1String("f");
                xml.skipCurrentElement();
            }
        }
        if (type == QLatin1String("inlineStr")) {
            // The text came from <is>.
        } else if (!hasRaw || (raw.isEmpty() && type != QLatin1String("str"))) {
            // An empty <v/> is no value (openpyxl writes one for a formula
            // whose result it did not compute).
            value.kind = XlsxValue::Kind::Empty;
        } else if (type == QLatin1String("s")) {
            // Its text comes from the shared strings once the sheet is read.
            bool ok = false;
            const int i = raw.trimmed().toInt(&ok);
            if (ok && i >= 0) {
                Cell cell;
                cell.row = quint32(row);
                cell.col = quint16(col);
                cell.kind = quint8(XlsxValue::Kind::String);
                cell.flags =
                    XlsxSheetValues::kShared | (value.formula ? XlsxSheetValues::kFormula : 0);
                cell.text = i;
                values.cells_.push_back(cell);
                anyShared = true;
            }
            continue;
        } else if (type == QLatin1String("str") || type == QLatin1String("d")) {
            value.kind = XlsxValue::Kind::String;
            value.text = raw;
        } else if (type == QLatin1String("e")) {
            value.kind = XlsxValue::Kind::Error;
            value.text = raw;
        } else if (type == QLatin1String("b")) {
            value.kind = XlsxValue::Kind::Boolean;
            value.number = raw.trimmed() == QLatin1String("1") ? 1 : 0;
        } else {
            bool ok = false;
            const double number = raw.trimmed().toDouble(&ok);
            if (ok) {
                value.kind = XlsxValue::Kind::Number;
                value.number = number;
                if (styled && style >= 0 && static_cast<size_t>(style) < xfShown_.size())
                    value.shown = xfShown_[static_cast<size_t>(style)];
            } else {
                value.kind = XlsxValue::Kind::String;
                value.text = raw;
            }
        }
        Cell cell;
        cell.row = quint32(row);
        cell.col = quint16(col);
        cell.kind = quint8(value.kind);
        cell.flags = value.shown | (value.formula ? XlsxSheetValues::kFormula : 0);
        if (value.kind == XlsxValue::Kind::String || value.kind == XlsxValue::Kind::Error) {
            cell.text = qint64(values.texts_.size());
            values.texts_.push_back(value.text);
        } else {
            cell.number = value.number;
        }
        values.cells_.push_back(cell);
    }
    if (!xml.hasError())
        static_cast<BudgetDevice&>(*device).drain();
    if (const QString fault = memberFault(*device, xml.hasError()); !fault.isEmpty()) {
        fail(fault.startsWith(QLatin1String("de werkmap"))
                 ? fault
                 : QStringLiteral("het werkblad %1 is beschadigd").arg(name));
        return std::nullopt;
    }
    if (anyShared) {
        std::vector<int> wanted;
        for (const Cell& cell : values.cells_)
            if (cell.flags & XlsxSheetValues::kShared)
                wanted.push_back(int(cell.text));
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        std::vector<QString> strings;
        if (!readSharedStrings(wanted, strings))
            return std::nullopt;
        // Each string once among the texts, however many cells show it.
        const qint64 first = qint64(values.texts_.size());
        for (QString& text : strings)
            values.texts_.push_back(std::move(text));
        for (Cell& cell : values.cells_) {
            if (!(cell.flags & XlsxSheetValues::kShared))
                continue;
            const auto at = std::lower_bound(wanted.begin(), wanted.end(), int(cell.text));
            cell.text = first + (at - wanted.begin());
            cell.flags &= quint8(~XlsxSheetValues::kShared);
        }
    }
    values.finish();
    return values;
}

} // namespace platform
