#include "comparison/estimate/EstimateImport.h"

#include "platform/DbfTable.h"
#include "platform/Numbers.h"
#include "platform/ZipReader.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

namespace comparison {

using namespace estimate;
using platform::DbfTable;
using platform::StringGrid;
using platform::ZipReader;

namespace {

// A failure that ends the import with the standard message and a reason.
struct ImportError : std::runtime_error {
    explicit ImportError(const QString& reason)
        : std::runtime_error(reason.toStdString()), text(reason) {}
    QString text;
};

// The first row (from 1) of each value in a column, letter case ignored:
// the lookups of ids stay linear in the size of the estimate.
class FirstRowIndex {
public:
    FirstRowIndex(const StringGrid& grid, int col) {
        index_.reserve(grid.rowCount());
        for (int r = grid.rowCount() - 1; r >= 1; --r)
            index_.insert(grid.cell(col, r).toCaseFolded(), r);
    }
    int row(const QString& value) const { return index_.value(value.toCaseFolded(), -1); }

private:
    QHash<QString, int> index_;
};

// What one estimate may unpack to, all its tables and memo files together.
constexpr qint64 kMaxUnpacked = qint64(256) * 1024 * 1024;
// Tables pack some five to twenty times smaller: a file that unpacks to more
// than a hundred times itself is made to cost, not an estimate. Below
// kSmallEstimate unpacked the ratio does not count.
constexpr qint64 kMaxPackRatio = 100;
constexpr qint64 kSmallEstimate = qint64(4) * 1024 * 1024;
// The most lines an estimate may have: ten times a large one. Each line
// becomes a grid row, so a damaged count must not reach the grid.
constexpr int kMaxLines = 100'000;
// The other tables hold at most one record per line, and the resources a
// few more; beyond this a table is no part of an estimate.
constexpr int kMaxRecords = 10 * kMaxLines;

const char* const kTables[] = {"stu", "ktp", "mid", "cmt", "elt"};

QString dbfName(const QString& base) {
    return base + QStringLiteral(".dbf");
}
QString memoName(const QString& base) {
    return base + QStringLiteral(".fpt");
}

// The tables and memo files are unpacked into memory one after another;
// their stated sizes together must stay under the cap before the first is
// unpacked (the reader holds each member to its stated size).
void checkUnpackedSize(const ZipReader& zip) {
    const std::vector<ZipReader::Entry> entries = zip.entries();
    qint64 total = 0;
    ZipReader::Entry largest;
    for (const char* table : kTables)
        for (const QString& name :
             {dbfName(QString::fromLatin1(table)), memoName(QString::fromLatin1(table))}) {
            const std::optional<int> index = zip.find(name);
            if (!index)
                continue;
            const ZipReader::Entry& e = entries[size_t(*index)];
            total += std::min(e.size, kMaxUnpacked + 1); // no overflow
            if (e.size > largest.size)
                largest = e;
        }
    if (total > kMaxUnpacked)
        throw ImportError(
            QStringLiteral("de tabellen pakken samen uit tot %1 MiB, meer dan de 256 MiB die een "
                           "begroting mag hebben (het grootst: %2, %3 MiB)")
                .arg(total / (1024 * 1024))
                .arg(largest.name)
                .arg(largest.size / (1024 * 1024)));
    if (total > std::max(kSmallEstimate, kMaxPackRatio * zip.size()))
        throw ImportError(QStringLiteral("de tabellen pakken samen uit tot %1 KiB, meer dan %2 "
                                         "keer het bestand van %3 KiB: dit is geen begroting")
                              .arg(total / 1024)
                              .arg(kMaxPackRatio)
                              .arg(zip.size() / 1024));
}

// One table of the estimate with its memo file, every field the import reads
// present, and no more records than an estimate can have.
class Table {
public:
    Table(ZipReader& zip, const QString& base, const QStringList& fields, int maxRecords)
        : name_(dbfName(base)) {
        const std::optional<int> index = zip.find(name_);
        if (!index)
            throw ImportError(QStringLiteral("%1 ontbreekt in het bestand").arg(name_));
        // The header first, then the table, then its memo file: a damaged
        // header is found before anything that depends on it is unpacked.
        const qint64 size = zip.entries()[size_t(*index)].size;
        const std::optional<QByteArray> head = zip.readHead(*index, DbfTable::kMaxHeader);
        if (!head)
            throw ImportError(zip.error());
        if (const QString fault = DbfTable::headerFault(*head, size); !fault.isEmpty())
            throw ImportError(QStringLiteral("%1: %2").arg(name_, fault));
        const std::optional<QByteArray> table = zip.read(*index);
        if (!table)
            throw ImportError(zip.error());
        if (!table_.open(*table))
            throw ImportError(QStringLiteral("%1: %2").arg(name_, table_.error()));
        // Without a memo file the memo fields must be empty: a text that
        // points into a missing file is reported when it is read.
        if (zip.find(memoName(base))) {
            const std::optional<QByteArray> memo = zip.read(memoName(base));
            if (!memo)
                throw ImportError(zip.error());
            if (!table_.open(*table, *memo))
                throw ImportError(QStringLiteral("%1: %2").arg(name_, table_.error()));
        }
        for (const QString& f : fields)
            if (table_.fieldIndex(f) < 0)
                throw ImportError(QStringLiteral("het veld %1 ontbreekt in %2").arg(f, name_));
        if (table_.recordCount() > maxRecords)
            throw ImportError(QStringLiteral("%1: de tabel telt %2 records, meer dan de %3 die "
                                             "een begroting kan hebben")
                                  .arg(name_)
                                  .arg(table_.recordCount())
                                  .arg(maxRecords));
    }

    int recordCount() const { return table_.recordCount(); }
    bool isDeleted(int record) const { return table_.isDeleted(record); }
    int field(const char* name) const { return table_.fieldIndex(QString::fromLatin1(name)); }
    // A value read whole, or the end of the import: a memo that cannot be
    // read would otherwise show as an empty line or a zero amount. The
    // table holds the memos read together to the size of its memo file.
    double number(int record, int field) const {
        QString damage;
        const double value = table_.number(record, field, &damage);
        failOnDamage(record, field, damage);
        return value;
    }
    QString text(int record, int field) const {
        QString damage;
        QString value = table_.text(record, field, &damage);
        failOnDamage(record, field, damage);
        return value;
    }

private:
    void failOnDamage(int record, int field, const QString& damage) const {
        if (!damage.isEmpty())
            throw ImportError(QStringLiteral("%1, record %2, veld %3: %4")
                                  .arg(name_)
                                  .arg(record + 1)
                                  .arg(table_.fields()[size_t(field)].name, damage));
    }

    QString name_;
    DbfTable table_;
};

void readArchive(ZipReader& zip, StringGrid& grid) {
    checkUnpackedSize(zip);
    // Structure: one row per record, the first record passed over.
    {
        Table stu(zip, QStringLiteral("stu"),
                  {QStringLiteral("TPE"), QStringLiteral("ID"), QStringLiteral("PRTID")},
                  kMaxLines);
        const int tpe = stu.field("TPE"), id = stu.field("ID"), prtid = stu.field("PRTID");
        std::vector<int> records;
        records.reserve(size_t(stu.recordCount()));
        for (int i = 0; i < stu.recordCount(); ++i)
            if (!stu.isDeleted(i))
                records.push_back(i);
        const int rows = std::max<int>(2, static_cast<int>(records.size()));
        grid.setRowCount(rows);
        grid.setRowHeight(1, 0);
        for (size_t k = 1; k < records.size(); ++k) {
            const int rec = records[k];
            const int row = static_cast<int>(k);
            const QString type = stu.text(rec, tpe);
            const QString lineId = stu.text(rec, id);
            grid.setCell(ColType, row, type);
            grid.setCell(ColId, row, lineId);
            if (type == QLatin1String("ELT"))
                grid.setCell(ColParent, row, stu.text(rec, prtid));
            grid.setCell(ColRowKey, row, type + lineId);
        }
    }
    const FirstRowIndex byId(grid, ColId);

    // Cost lines.
    {
        Table ktp(zip, QStringLiteral("ktp"),
                  {QStringLiteral("KTPID"), QStringLiteral("VZPID"), QStringLiteral("STT"),
                   QStringLiteral("HVH"), QStringLiteral("NTOARB"), QStringLiteral("NTOMTA"),
                   QStringLiteral("NTOMTE"), QStringLiteral("NTOODA"), QStringLiteral("NTOTOT"),
                   QStringLiteral("MIDID")},
                  kMaxRecords);
        const int ktpid = ktp.field("KTPID"), vzpid = ktp.field("VZPID"), stt = ktp.field("STT"),
                  midid = ktp.field("MIDID");
        const std::pair<int, int> amounts[] = {
            {ktp.field("HVH"), ColQuantity},       {ktp.field("NTOARB"), ColLabour},
            {ktp.field("NTOMTA"), ColMaterial},    {ktp.field("NTOMTE"), ColEquipment},
            {ktp.field("NTOODA"), ColSubcontract}, {ktp.field("NTOTOT"), ColTotal}};
        for (int i = 0; i < ktp.recordCount(); ++i) {
            if (ktp.isDeleted(i))
                continue;
            const int row = byId.row(ktp.text(i, ktpid));
            if (row < 0 || grid.cell(ColType, row) != QLatin1String("KTP"))
                continue;
            grid.setCell(ColControl, row,
                         ktp.text(i, vzpid) + EstimateImport::statusSign(ktp.text(i, stt)));
            for (const auto& [amount, col] : amounts)
                grid.setCell(col, row, EstimateImport::formatAmount(ktp.number(i, amount)));
            grid.setCell(ColResource, row, ktp.text(i, midid));
        }
    }

    // Resources: only the first cost line of a resource gets its texts.
    {
        Table mid(zip, QStringLiteral("mid"),
                  {QStringLiteral("MIDID"), QStringLiteral("OMS"), QStringLiteral("ENH")},
                  kMaxRecords);
        const FirstRowIndex byResource(grid, ColResource);
        const int midid = mid.field("MIDID"), oms = mid.field("OMS"), enh = mid.field("ENH");
        for (int i = 0; i < mid.recordCount(); ++i) {
            if (mid.isDeleted(i))
                continue;
            const int row = byResource.row(mid.text(i, midid));
            if (row < 0 || grid.cell(ColType, row) != QLatin1String("KTP"))
                continue;
            grid.setCell(ColDescription, row, mid.text(i, oms));
            grid.setCell(ColUnit, row, mid.text(i, enh));
        }
    }

    // Comments.
    {
        Table cmt(zip, QStringLiteral("cmt"), {QStringLiteral("ID"), QStringLiteral("TXT")},
                  kMaxRecords);
        const int id = cmt.field("ID"), txt = cmt.field("TXT");
        for (int i = 0; i < cmt.recordCount(); ++i) {
            if (cmt.isDeleted(i))
                continue;
            const int row = byId.row(cmt.text(i, id));
            if (row < 0)
                continue;
            grid.setCell(ColControl, row, QStringLiteral("."));
            grid.setCell(ColDescription, row, cmt.text(i, txt));
        }
    }

    // Elements.
    {
        Table elt(zip, QStringLiteral("elt"),
                  {QStringLiteral("ID"), QStringLiteral("OMS"), QStringLiteral("BSTCDE")},
                  kMaxRecords);
        const int id = elt.field("ID"), oms = elt.field("OMS"), code = elt.field("BSTCDE");
        for (int i = 0; i < elt.recordCount(); ++i) {
            if (elt.isDeleted(i))
                continue;
            const int row = byId.row(elt.text(i, id));
            if (row < 0)
                continue;
            grid.setCell(ColDescription, row, elt.text(i, oms));
            grid.setCell(ColCode, row, elt.text(i, code));
        }
    }

    // Level signs, by the order in which the parents first occur since the
    // last top-level element.
    QHash<QString, int> parents;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString parent = grid.cell(ColParent, r);
        if (parent == QLatin1String("1"))
            parents.clear();
        if (parent.isEmpty())
            continue;
        const QString key = parent.toCaseFolded();
        auto it = parents.constFind(key);
        if (it == parents.cend())
            it = parents.insert(key, static_cast<int>(parents.size()));
        grid.setCell(ColControl, r, EstimateImport::levelSign(it.value()));
    }
}

} // namespace

void EstimateImport::layOut(StringGrid& grid) {
    grid.setColCount(ColCount);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    const char* headers[] = {"code", "s",         "omschrijving", "aantal", "ehd",
                             "loon", "materiaal", "materieel",    "oa",     "totaal"};
    for (int c = 0; c < ColType; ++c)
        grid.setCell(c, 0, QString::fromLatin1(headers[c]));
    const int widths[] = {80, 20, 310, 60, 30};
    for (int c = 0; c < 5; ++c)
        grid.setColWidth(c, widths[c]);
    for (int c = ColLabour; c <= ColTotal; ++c)
        grid.setColWidth(c, grid.defaultColWidth() + 10);
    for (int c = ColType; c < ColCount; ++c)
        grid.setColWidth(c, 0);
    grid.setRowHeight(1, 0);
}

QString EstimateImport::formatAmount(double value) {
    if (value == 0 || !std::isfinite(value))
        return {};
    return platform::formatNumber(value, QStringLiteral("#,###.#0"));
}

QString EstimateImport::statusSign(const QString& stt) {
    if (stt == QLatin1String("6"))
        return QStringLiteral("-");
    if (stt == QLatin1String("8"))
        return QStringLiteral("?");
    if (stt == QLatin1String("68"))
        return QStringLiteral(".");
    if (stt == QLatin1String("132"))
        return QStringLiteral(",");
    return {};
}

QString EstimateImport::levelSign(int k) {
    switch (k) {
    case 0:
        return QStringLiteral("*");
    case 1:
        return QStringLiteral("#");
    case 2:
        return QStringLiteral("+");
    default:
        return QString::number(k);
    }
}

QString EstimateImport::read(const QString& path, StringGrid& grid) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        StringGrid::UpdateBlock block(grid);
        grid.clearRows(1, grid.rowCount() - 1);
        grid.setRowCount(2);
        grid.setRowHeight(1, 0);
        return kCannotOpen + QStringLiteral("\n") +
               QStringLiteral("het bestand %1 kon niet gelezen worden").arg(path);
    }
    return readData(file.readAll(), grid);
}

QString EstimateImport::readData(const QByteArray& archive, StringGrid& grid) {
    StringGrid::UpdateBlock block(grid);
    grid.clearRows(1, grid.rowCount() - 1);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    grid.setRowHeight(1, 0);
    ZipReader zip;
    if (!zip.openData(archive))
        return kCannotOpen + QStringLiteral("\n") + zip.error();
    try {
        readArchive(zip, grid);
    } catch (const ImportError& e) {
        // A file read in part is not taken: the rows filled so far would
        // pass for the estimate.
        grid.clearRows(1, grid.rowCount() - 1);
        grid.setRowCount(2);
        grid.setRowHeight(1, 0);
        return kCannotOpen + QStringLiteral("\n") + e.text;
    }
    grid.setRowHeight(1, grid.defaultRowHeight());
    return {};
}

} // namespace comparison
