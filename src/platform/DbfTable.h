#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// A dBase table (dBase III and IV, FoxPro, Visual FoxPro) read from memory,
// with its memo file (.fpt, or .dbt for dBase III) when it has one. Only
// reading: the header, the fields, and the records in file order with their
// deleted flag. Texts are decoded by the table's code-page byte.
//
// Anything that does not fit the format ends in open() giving false with a
// readable error: a header that promises more records than the file holds, a
// record cut off at the end, a field of no length or one that does not fit
// its record. A damaged memo block reads as empty text; a reader that must
// not lose a text asks text() for the reason.
//
// Every record's memo has blocks of its own, so the memos of one table read
// together are no longer than its memo file: that is the budget of every
// memo read, texts and numbers alike, and a memo read twice counts twice.
// Records that point at one block over and over, which would make gigabytes
// of text of a small file, read as damaged once the budget is spent.
class DbfTable {
public:
    struct Field {
        QString name; // upper case as stored
        char type = 'C';
        int offset = 0; // within the record, after the deleted flag
        int length = 0;
        int decimals = 0;
    };

    // The most records and bytes one table may hold.
    static constexpr qint64 kMaxRecords = 10'000'000;

    bool open(const QByteArray& table, const QByteArray& memo = {});
    // What open() would say of a table of `size` bytes that begins with
    // `head` (at least its header): empty when the header is sound and its
    // records fit the size. Lets a reader check a packed table before it
    // unpacks the table or its memo file.
    static QString headerFault(QByteArrayView head, qint64 size);
    // The most bytes a header can take.
    static constexpr qint64 kMaxHeader = 65535;
    // The longest text a number can have: the widest numeric field.
    static constexpr qint64 kLongestNumber = 255;
    QString error() const { return error_; }

    int version() const { return version_; }
    int codePage() const { return codePage_; }
    int recordCount() const { return recordCount_; }
    const std::vector<Field>& fields() const { return fields_; }
    // The index of the field called `name` (letter case ignored); -1 when none.
    int fieldIndex(const QString& name) const;
    // Whether the field's values are texts in the memo file.
    bool isMemo(int field) const;

    bool isDeleted(int record) const;
    // The field's value as text: character fields with their trailing blanks
    // removed, numbers as written in the file without the padding, dates as
    // "yyyyMMdd", logicals as "T", "F" or empty, memos as their text, binary
    // integers, doubles and currency as decimal text.
    // When `damage` is given, it receives why a memo could not be read (its
    // block lies past the end of the memo file, the memo file is missing or
    // damaged, the budget is spent), and stays empty when the value read
    // whole.
    QString text(int record, int field, QString* damage = nullptr) const;
    QString text(int record, const QString& field) const;
    // The value as a number; 0 when empty or not a number. A memo is read
    // only when it can be a number: one longer than kLongestNumber, or one
    // that cannot be read, gives 0 and the reason in `damage`, as text() does.
    double number(int record, int field, QString* damage = nullptr) const;
    double number(int record, const QString& field) const;
    // A date field's date; invalid when empty or not a date.
    QDate date(int record, int field) const;
    // A logical field: true for "T", "t", "Y", "y".
    bool logical(int record, int field) const;

private:
    bool fail(const QString& text);
    // The header of a table of `size` bytes from `head`, which holds at
    // least the header (the whole table when it is at hand).
    bool readHeader(QByteArrayView head, qint64 size);
    QByteArrayView raw(int record, int field) const;
    QString decode(QByteArrayView bytes) const;
    QString memoText(QByteArrayView pointer, int length, QString* damage) const;
    // The bytes of the memo that the field's `pointer` names, inside the
    // memo file: empty for an empty memo; none, with the reason in
    // `damage`, when the pointer or the memo file is damaged, when the memo
    // is longer than `longest` (a number's), or when it would overspend the
    // budget.
    std::optional<QByteArrayView> memoBytes(QByteArrayView pointer, int length, qint64 longest,
                                            QString* damage) const;

    QByteArray data_;
    QByteArray memo_;
    QString error_;
    int version_ = 0;
    int codePage_ = 0;
    int recordCount_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;
    std::vector<Field> fields_;
    QHash<QString, int> byName_;
    // The code page's decoder, made once per table; none for Windows-1252.
    std::shared_ptr<QStringDecoder> decoder_;
    // Bytes of memo read since open(), held to the memo file's size.
    mutable qint64 memoRead_ = 0;
};

} // namespace platform
