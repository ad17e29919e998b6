#include "platform/XlsxReader.h"

#include "platform/ZipReader.h"

#include <QDir>
#include <QXmlStreamReader>

#include <cmath>

namespace platform {

namespace {

// The members of a ZIP file, read into memory.
class ZipPackage : public XlsxPackage {
public:
    ZipReader zip;

    std::optional<QByteArray> member(const QString& path, qint64 cap) override {
        return zip.readPath(path, cap);
    }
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

quint64 key(int row, int col) {
    return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(col);
}

// The text of a string item (<si> or <is>): its <t> parts, the phonetic runs
// (<rPh>) left out. The reader stands on the item's start.
QString readStringItem(QXmlStreamReader& xml) {
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// A member path from a relationship's target, relative to the folder "xl".
QString memberPath(const QString& target) {
    QString path = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
    path = QDir::cleanPath(path);
    while (path.startsWith(QLatin1String("../")))
        path = path.mid(3);
    return path;
}

} // namespace

std::optional<QByteArray> XlsxMemoryPackage::member(const QString& path, qint64 cap) {
    const auto it = members.constFind(path);
    if (it == members.constEnd() || it->size() > cap)
        return std::nullopt;
    return *it;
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
    QString digits = QString::number(number, 'g', 15);
    if (digits.contains(u'e')) {
        digits = QString::number(number, 'f', 10);
        while (digits.contains(u'.') && (digits.endsWith(u'0') || digits.endsWith(u'.')))
            digits.chop(1);
    }
    digits.replace(u'.', u',');
    return digits;
}

XlsxValue XlsxSheetValues::value(int row, int col) const {
    return cells_.value(key(row, col));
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

bool XlsxReader::open(std::unique_ptr<XlsxPackage> package) {
    package_ = std::move(package);
    sheets_.clear();
    shared_.clear();
    active_ = 0;
    error_.clear();
    const std::optional<QByteArray> workbook =
        package_->member(QStringLiteral("xl/workbook.xml"), kMemberCap);
    if (!workbook)
        return fail(QStringLiteral("het bestand is geen excel werkmap"));

    // Relationship ids to member paths.
    QHash<QString, QString> targets;
    if (const auto rels =
            package_->member(QStringLiteral("xl/_rels/workbook.xml.rels"), kMemberCap)) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.name() != QLatin1String("Relationship"))
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            targets.insert(attributes.value(QLatin1String("Id")).toString(),
                           memberPath(attributes.value(QLatin1String("Target")).toString()));
        }
    }

    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("workbookView")) {
            active_ = attributes.value(QLatin1String("activeTab")).toInt();
        } else if (xml.name() == QLatin1String("sheet")) {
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
    if (xml.hasError() || sheets_.empty())
        return fail(QStringLiteral("het bestand is geen excel werkmap"));
    if (active_ < 0 || active_ >= static_cast<int>(sheets_.size()))
        active_ = 0;
    return readSharedStrings();
}

bool XlsxReader::readSharedStrings() {
    const auto bytes = package_->member(QStringLiteral("xl/sharedStrings.xml"), kMemberCap);
    if (!bytes)
        return true; // a workbook without strings has none
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            shared_ << readStringItem(xml);
    }
    if (xml.hasError())
        return fail(QStringLiteral("de teksten van de werkmap zijn beschadigd"));
    return true;
}

QStringList XlsxReader::sheetNames() const {
    QStringList names;
    for (const Sheet& sheet : sheets_)
        names << sheet.name;
    return names;
}

std::optional<XlsxSheetValues> XlsxReader::readSheet(int index) {
    if (!package_ || index < 0 || index >= static_cast<int>(sheets_.size())) {
        fail(QStringLiteral("het werkblad bestaat niet"));
        return std::nullopt;
    }
    const auto bytes = package_->member(sheets_[static_cast<size_t>(index)].path, kMemberCap);
    if (!bytes) {
        fail(QStringLiteral("het werkblad %1 kan niet gelezen worden")
                 .arg(sheets_[static_cast<size_t>(index)].name));
        return std::nullopt;
    }
    XlsxSheetValues values;
    const auto tooLarge = [&] {
        fail(QStringLiteral("het werkblad %1 is te groot")
                 .arg(sheets_[static_cast<size_t>(index)].name));
        return std::nullopt;
    };
    QXmlStreamReader xml(*bytes);
    int row = -1;
    int col = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            if (ok && (r < 1 || r > kMaxRows))
                return tooLarge();
            row = ok ? r - 1 : row + 1;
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
        if (row >= kMaxRows || col >= kMaxCols)
            return tooLarge();
        const QString type = attributes.value(QLatin1String("t")).toString();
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
                raw = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                hasRaw = true;
            } else if (xml.name() == QLatin1String("is")) {
                value.kind = XlsxValue::Kind::String;
                value.text = readStringItem(xml);
            } else {
                xml.skipCurrentElement();
            }
        }
        if (type == QLatin1String("inlineStr")) {
            // The text came from <is>.
        } else if (!hasRaw) {
            value.kind = XlsxValue::Kind::Empty;
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = raw.trimmed().toInt(&ok);
            if (ok && i >= 0 && i < shared_.size()) {
                value.kind = XlsxValue::Kind::String;
                value.text = shared_[i];
            }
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
            } else {
                value.kind = XlsxValue::Kind::String;
                value.text = raw;
            }
        }
        if (value.kind == XlsxValue::Kind::Empty ||
            (value.kind == XlsxValue::Kind::String && value.text.isEmpty()))
            continue;
        if (values.cells_.size() >= kMaxCells)
            return tooLarge();
        values.cells_.insert(key(row, col), value);
        values.rows_ = std::max(values.rows_, row + 1);
        values.cols_ = std::max(values.cols_, col + 1);
    }
    if (xml.hasError()) {
        fail(QStringLiteral("het werkblad %1 is beschadigd")
                 .arg(sheets_[static_cast<size_t>(index)].name));
        return std::nullopt;
    }
    return values;
}

} // namespace platform
