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

DbfTable openTable(ZipReader& zip, const QString& base, const QStringList& fields) {
    const QString name = base + QStringLiteral(".dbf");
    const std::optional<QByteArray> table = zip.read(name);
    if (!table)
        throw ImportError(QStringLiteral("%1 ontbreekt in het bestand").arg(name));
    // Memo files are optional: without one, memo fields read as empty.
    const QByteArray memo = zip.read(base + QStringLiteral(".fpt")).value_or(QByteArray());
    DbfTable t;
    if (!t.open(*table, memo))
        throw ImportError(QStringLiteral("%1: %2").arg(name, t.error()));
    for (const QString& f : fields)
        if (t.fieldIndex(f) < 0)
            throw ImportError(QStringLiteral("het veld %1 ontbreekt in %2").arg(f, name));
    return t;
}

int field(const DbfTable& t, const char* name) {
    return t.fieldIndex(QString::fromLatin1(name));
}

void readArchive(ZipReader& zip, StringGrid& grid) {
    // Structure: one row per record, the first record passed over.
    {
        const DbfTable stu =
            openTable(zip, QStringLiteral("stu"),
                      {QStringLiteral("TPE"), QStringLiteral("ID"), QStringLiteral("PRTID")});
        const int tpe = field(stu, "TPE"), id = field(stu, "ID"), prtid = field(stu, "PRTID");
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
        const DbfTable ktp =
            openTable(zip, QStringLiteral("ktp"),
                      {QStringLiteral("KTPID"), QStringLiteral("VZPID"), QStringLiteral("STT"),
                       QStringLiteral("HVH"), QStringLiteral("NTOARB"), QStringLiteral("NTOMTA"),
                       QStringLiteral("NTOMTE"), QStringLiteral("NTOODA"), QStringLiteral("NTOTOT"),
                       QStringLiteral("MIDID")});
        const int ktpid = field(ktp, "KTPID"), vzpid = field(ktp, "VZPID"), stt = field(ktp, "STT"),
                  midid = field(ktp, "MIDID");
        const std::pair<const char*, int> amounts[] = {
            {"HVH", ColQuantity},     {"NTOARB", ColLabour},      {"NTOMTA", ColMaterial},
            {"NTOMTE", ColEquipment}, {"NTOODA", ColSubcontract}, {"NTOTOT", ColTotal}};
        for (int i = 0; i < ktp.recordCount(); ++i) {
            if (ktp.isDeleted(i))
                continue;
            const int row = byId.row(ktp.text(i, ktpid));
            if (row < 0 || grid.cell(ColType, row) != QLatin1String("KTP"))
                continue;
            grid.setCell(ColControl, row,
                         ktp.text(i, vzpid) + EstimateImport::statusSign(ktp.text(i, stt)));
            for (const auto& [name, col] : amounts)
                grid.setCell(col, row,
                             EstimateImport::formatAmount(ktp.number(i, field(ktp, name))));
            grid.setCell(ColResource, row, ktp.text(i, midid));
        }
    }

    // Resources: only the first cost line of a resource gets its texts.
    {
        const DbfTable mid =
            openTable(zip, QStringLiteral("mid"),
                      {QStringLiteral("MIDID"), QStringLiteral("OMS"), QStringLiteral("ENH")});
        const FirstRowIndex byResource(grid, ColResource);
        const int midid = field(mid, "MIDID"), oms = field(mid, "OMS"), enh = field(mid, "ENH");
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
        const DbfTable cmt =
            openTable(zip, QStringLiteral("cmt"), {QStringLiteral("ID"), QStringLiteral("TXT")});
        const int id = field(cmt, "ID"), txt = field(cmt, "TXT");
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
        const DbfTable elt =
            openTable(zip, QStringLiteral("elt"),
                      {QStringLiteral("ID"), QStringLiteral("OMS"), QStringLiteral("BSTCDE")});
        const int id = field(elt, "ID"), oms = field(elt, "OMS"), code = field(elt, "BSTCDE");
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
        return kCannotOpen + QStringLiteral("\n") + e.text;
    }
    grid.setRowHeight(1, grid.defaultRowHeight());
    return {};
}

} // namespace comparison
