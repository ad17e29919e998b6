#include "platform/DbfTable.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QtEndian>
#include <cstring>
#include <limits>

namespace platform {

namespace {

quint32 le32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}
quint16 le16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}
quint32 be32(const char* p) {
    return qFromBigEndian<quint32>(p);
}
quint16 be16(const char* p) {
    return qFromBigEndian<quint16>(p);
}

// The encoding named by the language-driver byte at offset 29. Unknown or
// absent: Windows-1252, what Dutch Windows programs write.
const char* encodingOf(int codePage) {
    switch (codePage) {
    case 0x01:
        return "IBM437";
    case 0x02:
        return "IBM850";
    case 0x64:
        return "IBM852";
    case 0x65:
        return "IBM866";
    case 0xC8:
        return "windows-1250";
    case 0xC9:
        return "windows-1251";
    case 0xCA:
        return "windows-1254";
    case 0xCB:
        return "windows-1253";
    default:
        return nullptr;
    }
}

// The memo file's kind, from the table's version byte.
enum class MemoKind { Fpt, Dbt3, Dbt4 };
MemoKind memoKindOf(int version) {
    if (version == 0x83)
        return MemoKind::Dbt3;
    if (version == 0x8B || version == 0xCB)
        return MemoKind::Dbt4;
    return MemoKind::Fpt;
}

} // namespace

bool DbfTable::fail(const QString& text) {
    error_ = text;
    data_.clear();
    memo_.clear();
    fields_.clear();
    byName_.clear();
    recordCount_ = 0;
    return false;
}

bool DbfTable::open(const QByteArray& table, const QByteArray& memo) {
    data_ = table;
    memo_ = memo;
    memoRead_ = 0;
    return readHeader(data_, data_.size());
}

QString DbfTable::headerFault(QByteArrayView head, qint64 size) {
    DbfTable table;
    return table.readHeader(head, size) ? QString() : table.error_;
}

bool DbfTable::readHeader(QByteArrayView head, qint64 size) {
    error_.clear();
    fields_.clear();
    byName_.clear();
    if (size < 32 || head.size() < 32)
        return fail(QStringLiteral("De tabel is te kort voor een dBase-bestand"));
    const char* d = head.constData();
    version_ = static_cast<unsigned char>(d[0]);
    const quint32 stated = le32(d + 4);
    headerLength_ = le16(d + 8);
    recordLength_ = le16(d + 10);
    codePage_ = static_cast<unsigned char>(d[29]);
    decoder_.reset();
    if (const char* name = encodingOf(codePage_)) {
        auto decoder = std::make_shared<QStringDecoder>(name, QStringDecoder::Flag::Stateless);
        if (decoder->isValid())
            decoder_ = std::move(decoder);
    }
    if (headerLength_ < 33 || headerLength_ > size)
        return fail(QStringLiteral("De kop van de tabel is beschadigd"));
    if (headerLength_ > head.size())
        return fail(QStringLiteral("De kop van de tabel is afgebroken"));
    if (recordLength_ < 1)
        return fail(QStringLiteral("De recordlengte van de tabel is ongeldig"));

    int offset = 1; // the deleted flag comes first
    for (int pos = 32; pos + 32 <= headerLength_; pos += 32) {
        if (d[pos] == '\x0d')
            break;
        Field f;
        const char* name = d + pos;
        f.name = QString::fromLatin1(name, qsizetype(strnlen(name, 11))).trimmed().toUpper();
        f.type = d[pos + 11];
        f.length = static_cast<unsigned char>(d[pos + 16]);
        f.decimals = static_cast<unsigned char>(d[pos + 17]);
        if (f.type == 'C' && version_ != 0x03 && f.decimals != 0) {
            // FoxPro keeps the high byte of long character fields here.
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        // A field of no bytes holds nothing; a header full of them would let
        // a record of one byte pass for a table.
        if (f.length < 1)
            return fail(QStringLiteral("Het veld %1 van de tabel heeft geen lengte").arg(f.name));
        f.offset = offset;
        offset += f.length;
        if (offset > recordLength_)
            return fail(QStringLiteral("De velden van de tabel passen niet in een record"));
        if (!byName_.contains(f.name))
            byName_.insert(f.name, static_cast<int>(fields_.size()));
        fields_.push_back(f);
    }
    if (fields_.empty())
        return fail(QStringLiteral("De tabel heeft geen velden"));
    if (stated > quint32(kMaxRecords))
        return fail(
            QStringLiteral("De tabel noemt %1 records, meer dan een tabel kan hebben").arg(stated));
    // Every record the header counts must be there whole: a shorter file was
    // cut off, and reading what is left would pass a part for the whole.
    const qint64 body = size - headerLength_;
    const qint64 whole = body / recordLength_;
    if (whole < qint64(stated)) {
        const qint64 rest = body % recordLength_;
        // Only the end-of-file mark after the last whole record: the count
        // is wrong, not a record cut. (Without the last byte at hand, a
        // rest of one byte counts as that mark.)
        const bool cut = rest > 1 || (rest == 1 && head.size() == size && d[size - 1] != '\x1a');
        if (cut)
            return fail(QStringLiteral("Record %1 van de %2 is afgebroken: de tabel is onvolledig")
                            .arg(whole + 1)
                            .arg(stated));
        return fail(
            QStringLiteral("De kop noemt %1 records, de tabel bevat er %2").arg(stated).arg(whole));
    }
    recordCount_ = static_cast<int>(stated);
    return true;
}

int DbfTable::fieldIndex(const QString& name) const {
    return byName_.value(name.trimmed().toUpper(), -1);
}

bool DbfTable::isMemo(int field) const {
    if (field < 0 || field >= int(fields_.size()))
        return false;
    const Field& f = fields_[size_t(field)];
    return f.type == 'M' || f.type == 'G' || f.type == 'P' || (f.type == 'B' && f.length != 8);
}

bool DbfTable::isDeleted(int record) const {
    if (record < 0 || record >= recordCount_)
        return false;
    return data_.at(headerLength_ + qsizetype(record) * recordLength_) == '*';
}

QByteArrayView DbfTable::raw(int record, int field) const {
    if (record < 0 || record >= recordCount_ || field < 0 || field >= int(fields_.size()))
        return {};
    const Field& f = fields_[size_t(field)];
    // Every record lies whole inside the data: open() counts only those.
    return QByteArrayView(
        data_.constData() + headerLength_ + qsizetype(record) * recordLength_ + f.offset, f.length);
}

QString DbfTable::decode(QByteArrayView bytes) const {
    if (decoder_)
        return decoder_->decode(bytes);
    return decodeWindows1252(bytes.toByteArray());
}

std::optional<QByteArrayView> DbfTable::memoBytes(QByteArrayView pointer, int length,
                                                  qint64 longest, QString* damage) const {
    const auto damaged = [damage](const QString& why) -> std::optional<QByteArrayView> {
        if (damage)
            *damage = why;
        return std::nullopt;
    };
    const QString unreadable = QStringLiteral("de verwijzing naar de memo is onleesbaar");
    const QString broken = QStringLiteral("het memobestand is beschadigd");
    const QString pastEnd = QStringLiteral("de memo wijst voorbij het einde van het memobestand");
    if (pointer.isEmpty())
        return QByteArrayView();
    qint64 block = 0;
    if (length == 4) {
        // Some writers leave the pointer of an empty memo blank.
        if (pointer == QByteArrayView("    "))
            return QByteArrayView();
        block = le32(pointer.constData());
    } else {
        const QByteArrayView digits = pointer.trimmed();
        if (digits.isEmpty())
            return QByteArrayView();
        bool ok = false;
        block = digits.toLongLong(&ok);
        if (!ok)
            return damaged(unreadable);
    }
    if (block == 0)
        return QByteArrayView();
    if (block < 0)
        return damaged(unreadable);
    if (memo_.isEmpty())
        return damaged(QStringLiteral("het memobestand ontbreekt"));
    const char* m = memo_.constData();
    const qint64 size = memo_.size();
    // Each pointer is held to the blocks the file has before it becomes an
    // offset: a pointer of any size times the block size must not overflow.
    qint64 start = 0;
    qint64 len = 0;
    switch (memoKindOf(version_)) {
    case MemoKind::Fpt: {
        if (size < 8)
            return damaged(broken);
        const qint64 blockSize = be16(m + 6);
        if (blockSize == 0)
            return damaged(broken);
        if (block > (size - 8) / blockSize)
            return damaged(pastEnd);
        start = block * blockSize + 8;
        len = be32(m + start - 4);
        break;
    }
    case MemoKind::Dbt3: {
        if (block > (size - 1) / 512)
            return damaged(pastEnd);
        start = block * 512;
        // The text runs to its end mark or to the end of the file. The
        // search stops where the memo would be too long: a block without
        // its mark is not searched to the end over and over.
        const qint64 most = std::min(longest, size - memoRead_);
        const QByteArrayView rest =
            QByteArrayView(memo_).sliced(start, std::min(size - start, most + 1));
        const qsizetype end = rest.indexOf('\x1a');
        len = end < 0 ? rest.size() : end;
        break;
    }
    case MemoKind::Dbt4: {
        if (size < 22)
            return damaged(broken);
        qint64 blockSize = le16(m + 20);
        if (blockSize == 0)
            blockSize = 512;
        if (block > (size - 8) / blockSize)
            return damaged(pastEnd);
        start = block * blockSize + 8;
        // The stated length counts the block's own eight bytes.
        len = qint64(le32(m + start - 4)) - 8;
        if (len < 0)
            return damaged(pastEnd);
        break;
    }
    }
    if (len > size - start)
        return damaged(pastEnd);
    if (len > longest)
        return damaged(QStringLiteral("de memo is langer dan de %1 tekens die een getal kan hebben")
                           .arg(longest));
    if (len > size - memoRead_)
        return damaged(QStringLiteral("de memo's zijn samen langer dan het memobestand, de "
                                      "verwijzingen zijn beschadigd"));
    memoRead_ += len;
    return QByteArrayView(m + start, len);
}

QString DbfTable::memoText(QByteArrayView pointer, int length, QString* damage) const {
    const std::optional<QByteArrayView> bytes =
        memoBytes(pointer, length, std::numeric_limits<qint64>::max(), damage);
    return bytes ? decode(*bytes) : QString();
}

QString DbfTable::text(int record, int field, QString* damage) const {
    if (damage)
        damage->clear();
    const QByteArrayView bytes = raw(record, field);
    if (bytes.isEmpty())
        return {};
    const Field& f = fields_[size_t(field)];
    switch (f.type) {
    case 'N':
    case 'F':
    case 'D':
    case 'L':
        return QString::fromLatin1(bytes.constData(), bytes.size()).trimmed();
    case 'M':
    case 'G':
    case 'P':
        return memoText(bytes, f.length, damage);
    case 'B':
        if (f.length == 8) {
            double v = 0;
            std::memcpy(&v, bytes.constData(), 8);
            v = qFromLittleEndian(v);
            return QString::number(v, 'g', 17);
        }
        return memoText(bytes, f.length, damage);
    case 'I':
        if (f.length == 4)
            return QString::number(qint32(le32(bytes.constData())));
        return {};
    case 'Y':
        if (f.length == 8) {
            const qint64 v = qFromLittleEndian<qint64>(bytes.constData());
            return QString::number(double(v) / 10000.0, 'f', 4);
        }
        return {};
    case 'T':
        if (f.length == 8) {
            const qint32 day = qint32(le32(bytes.constData()));
            const qint32 ms = qint32(le32(bytes.constData() + 4));
            if (day == 0)
                return {};
            const QDate date = QDate::fromJulianDay(day);
            if (!date.isValid() || ms < 0 || ms >= 86'400'000)
                return {};
            return date.toString(QStringLiteral("yyyyMMdd")) + u' ' +
                   QTime::fromMSecsSinceStartOfDay(ms).toString(QStringLiteral("HH:mm:ss"));
        }
        return {};
    default: {
        qsizetype n = bytes.size();
        while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == '\0'))
            --n;
        return decode(QByteArrayView(bytes.constData(), n));
    }
    }
}

QString DbfTable::text(int record, const QString& field) const {
    return text(record, fieldIndex(field));
}

double DbfTable::number(int record, int field, QString* damage) const {
    if (damage)
        damage->clear();
    if (field < 0 || field >= int(fields_.size()))
        return 0;
    QString digits;
    if (isMemo(field)) {
        // Only as many bytes as a number can have are decoded: a memo of
        // megabytes is refused before any of it is read.
        const std::optional<QByteArrayView> bytes =
            memoBytes(raw(record, field), fields_[size_t(field)].length, kLongestNumber, damage);
        if (!bytes)
            return 0;
        digits = decode(*bytes);
    } else {
        digits = text(record, field);
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

double DbfTable::number(int record, const QString& field) const {
    return number(record, fieldIndex(field));
}

QDate DbfTable::date(int record, int field) const {
    return QDate::fromString(text(record, field).left(8), QStringLiteral("yyyyMMdd"));
}

bool DbfTable::logical(int record, int field) const {
    const QString t = text(record, field);
    return t == QLatin1String("T") || t == QLatin1String("t") || t == QLatin1String("Y") ||
           t == QLatin1String("y");
}

} // namespace platform
