#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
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
    // The member as a device that yields its bytes as they are read (a ZIP
    // member unpacks while it is read, so a reader that stops early never
    // unpacks the rest); a failed read means damage. Nothing when missing.
    virtual std::unique_ptr<QIODevice> member(const QString& path) = 0;
    // The bytes the package takes packed, as its file; -1 when its members
    // are not packed.
    virtual qint64 packedSize() const { return -1; }
};

// A package held as a map of members (tests and the fuzz target).
class XlsxMemoryPackage : public XlsxPackage {
public:
    QHash<QString, QByteArray> members;
    std::unique_ptr<QIODevice> member(const QString& path) override;
};

// One cell value as the workbook holds it.
struct XlsxValue {
    enum class Kind { Empty, Number, String, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text; // strings; the error's code ("#DIV/0!") for errors
    // The cell holds a formula (its value is the result the program that
    // saved it computed; Empty when it stored none).
    bool formula = false;
    // How the cell's number format shows a number: as a date, a time of
    // day, or both (DateShown | TimeShown), with seconds or not; From1904
    // when the workbook counts its dates from 1904.
    enum Shown : quint8 { Plain = 0, DateShown = 1, TimeShown = 2, SecondsShown = 4, From1904 = 8 };
    quint8 shown = Plain;

    // As the pricing sheets take a value: numbers in the Dutch form without
    // grouping ("12,5", "1234"), a number in a date format as the shown date
    // ("5-3-2025", a time as "14:30"), "WAAR"/"ONWAAR" for booleans, "FOUT"
    // for an error value, strings as they stand.
    QString displayText() const;
    // The same, but a number not shown as a date keeps every digit the
    // workbook stores: the fewest that read back as the same double, without
    // an exponent ("1,000000000000013" where displayText gives fifteen
    // digits, "0,00000000003" where it gives ten decimals).
    QString exactText() const;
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
    // A cell in 16 bytes, its text apart: a sheet of a million numbers is
    // kept in 16 MB.
    struct Cell {
        quint32 row = 0;
        quint16 col = 0;
        quint8 kind = 0;  // XlsxValue::Kind
        quint8 flags = 0; // XlsxValue::Shown, kFormula, kShared
        union {
            double number = 0;
            qint64 text; // strings and errors: the index in texts_
        };
        quint64 key() const { return (quint64(row) << 16) | col; }
    };
    static constexpr quint8 kFormula = 0x20;
    static constexpr quint8 kShared = 0x40; // text: a shared string's index yet
    // Sorts the cells by place (the last of a place wins) and drops those
    // without a value; the used range from what is left.
    void finish();

    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> cells_;
    std::vector<QString> texts_;
};

// Reads the values of an xlsx workbook (what a spreadsheet shows, not how):
// the workbook's sheets, shared and inline strings, numbers (dates where the
// cell's format shows one), booleans, error values and the cached results of
// formulas. Sizes are capped, so that a small file that unpacks to gigabytes
// or claims a million columns is refused with a message instead of filling
// the memory: the unpacked bytes of all members together are counted while
// they come against one cap. The cap is kWorkbookCap, and no more than
// kMaxPackRatio times the file for a file larger than kSmallWorkbook: what a
// workbook costs to read stays in step with its file, not with what its
// file claims.
class XlsxReader {
public:
    // The most all members of one workbook may unpack to, and the largest
    // used range read.
    static constexpr qint64 kWorkbookCap = qint64(64) * 1024 * 1024;
    // Spreadsheet programs pack a sheet's XML ten to thirty times smaller;
    // a hundred times is a file made to unpack, not a workbook.
    static constexpr qint64 kMaxPackRatio = 100;
    static constexpr qint64 kSmallWorkbook = qint64(8) * 1024 * 1024;
    // What a workbook of `packedSize` bytes may unpack to (-1: not packed).
    static qint64 unpackCap(qint64 packedSize);
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxCols = 16384;
    static constexpr qint64 kMaxCells = 4 * 1024 * 1024;
    // The most sheets a workbook may list (a workbook of thousands is made
    // to cost, not to be read), and the most cell formats its styles hold
    // (as many as a spreadsheet program allows).
    static constexpr int kMaxSheets = 1024;
    static constexpr int kMaxFormats = 65536;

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
    // The values of sheet `index`; nothing with error() when it cannot be
    // read. A reader that needs only part of a sheet names it: cells right of
    // `maxCols` columns are passed over (a sheet in which they outnumber the
    // cells read by tens of thousands is refused), and a row or cell below
    // `maxRows` rows refuses the sheet at once, without reading further.
    std::optional<XlsxSheetValues> readSheet(int index, int maxRows = kMaxRows,
                                             int maxCols = kMaxCols);

    QString error() const { return error_; }

private:
    bool fail(const QString& text);
    static QString tooManySheets();
    // The shared strings of the indices in `wanted` (sorted, each once),
    // one for each, read as far as the highest of them: a table of millions
    // of strings costs only what the sheet uses of it. An index beyond the
    // table gets an empty text.
    bool readSharedStrings(const std::vector<int>& wanted, std::vector<QString>& texts);
    bool readStyles(const QString& path);
    // A member, counted against what is left of the workbook's cap.
    std::unique_ptr<QIODevice> member(const QString& path);
    // After a member was parsed: the message when its XML or its bytes
    // failed, else empty.
    QString memberFault(const QIODevice& device, bool xmlError) const;

    struct Sheet {
        QString name;
        QString path;
    };
    std::unique_ptr<XlsxPackage> package_;
    std::vector<Sheet> sheets_;
    QString sharedPath_;
    std::vector<quint8> xfShown_; // per cell format: XlsxValue::Shown
    bool date1904_ = false;
    qint64 budget_ = kWorkbookCap;
    qint64 cap_ = kWorkbookCap;
    int active_ = 0;
    QString error_;
};

} // namespace platform
