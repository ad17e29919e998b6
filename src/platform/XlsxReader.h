#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The members of an xlsx package by their path inside it ("xl/workbook.xml").
// The reader asks for members through this, so that where the bytes come
// from (a ZIP file through libzip, memory in a test) can change without it.
class XlsxPackage {
public:
    virtual ~XlsxPackage() = default;
    // The member's bytes; nothing when it is missing, damaged or larger
    // than `cap`.
    virtual std::optional<QByteArray> member(const QString& path, qint64 cap) = 0;
};

// A package held as a map of members (tests and the fuzz target).
class XlsxMemoryPackage : public XlsxPackage {
public:
    QHash<QString, QByteArray> members;
    std::optional<QByteArray> member(const QString& path, qint64 cap) override;
};

// One cell value as the workbook holds it.
struct XlsxValue {
    enum class Kind { Empty, Number, String, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text; // strings; the error's code ("#DIV/0!") for errors

    // As the pricing sheets take a value: numbers in the Dutch form without
    // grouping ("12,5", "1234"), "WAAR"/"ONWAAR" for booleans, "FOUT" for an
    // error value, strings as they stand.
    QString displayText() const;
    friend bool operator==(const XlsxValue&, const XlsxValue&) = default;
};

// A worksheet's values: the used range (from A1 to the last row and column
// that hold a value) and the cells with a value, rows and columns from 0.
class XlsxSheetValues {
public:
    int rowCount() const { return rows_; }
    int colCount() const { return cols_; }
    XlsxValue value(int row, int col) const;
    QString text(int row, int col) const { return value(row, col).displayText(); }

private:
    friend class XlsxReader;
    int rows_ = 0;
    int cols_ = 0;
    QHash<quint64, XlsxValue> cells_;
};

// Reads the values of an xlsx workbook (what a spreadsheet shows, not how):
// the workbook's sheets, shared and inline strings, numbers, booleans, error
// values and the cached results of formulas. Sizes are capped, so that a
// small file that unpacks to gigabytes or claims a million columns is
// refused with a message instead of filling the memory.
class XlsxReader {
public:
    // The most a member may unpack to, and the largest used range read.
    static constexpr qint64 kMemberCap = qint64(64) * 1024 * 1024;
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxCols = 16384;
    static constexpr qint64 kMaxCells = 4 * 1024 * 1024;

    XlsxReader();
    ~XlsxReader();
    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;

    // Opens a file; false with error() when it is missing or no workbook.
    bool open(const QString& path);
    // Opens a workbook held in memory (the bytes are copied).
    bool openData(const QByteArray& data);
    // Opens a package from elsewhere (taken over).
    bool open(std::unique_ptr<XlsxPackage> package);

    QStringList sheetNames() const;
    // The sheet that was active when the workbook was saved.
    int activeSheet() const { return active_; }
    // The values of sheet `index`; nothing with error() when it cannot be read.
    std::optional<XlsxSheetValues> readSheet(int index);

    QString error() const { return error_; }

private:
    bool fail(const QString& text);
    bool readSharedStrings();

    struct Sheet {
        QString name;
        QString path;
    };
    std::unique_ptr<XlsxPackage> package_;
    std::vector<Sheet> sheets_;
    QStringList shared_;
    int active_ = 0;
    QString error_;
};

} // namespace platform
