#include "project/QuoteArchive.h"

#include "project/ListEntries.h"

#include "platform/Numbers.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/RowCodes.h"

#include <QHash>

namespace project {

namespace {

using namespace project::layout;
using project::RowCodes;
using Rules = project::ProjectGridRules;
using platform::StringGrid;

// Cells of a stored comparison row.
constexpr int kCode = 0;
constexpr int kItems = 3;
constexpr int kRanking = 5;
constexpr int kSetAside = 6;
constexpr int kWithoutTotal = 8;

// The key of a hand-made comparison column, which names no subcontractor.
const QString kHandMade = QStringLiteral("ZZ");

// The first data row of every code of the grid, made once: the comparisons
// name their subcontractors by code, and looking each one up by walking the
// grid made a save of a large project quadratic.
class CodeRows {
public:
    explicit CodeRows(const StringGrid& grid) {
        const int end = Rules::usedRowsEnd(grid);
        rows_.reserve(end);
        for (int row = end - 1; row >= FirstDataRow; --row)
            rows_.insert(grid.cell(ColCode, row), row); // the first row of a code wins
    }
    int rowOf(const QString& code) const {
        const auto found = rows_.constFind(code);
        return found == rows_.cend() ? -1 : found.value();
    }

private:
    QHash<QString, int> rows_;
};

// The address-book id of a subcontractor row: from its address key (the work
// package's code, the kind letter and the id), else, for an address-book
// row whose key was never filled, from its code. Empty when the row's
// subcontractor is not in the address book.
QString idOfRow(const StringGrid& grid, int row) {
    const QString key = grid.cell(ColAddressKey, row);
    if (key == Unknown)
        return {};
    if (!key.isEmpty()) {
        // A portal row not yet resolved holds "t", its code and its name
        // instead; a hand-made comparison column "ZZ" after the code.
        const bool resolved =
            key.size() > 9 && (key[8] == RowCodes::AddressBook || key[8] == RowCodes::Portal);
        return resolved ? RowCodes::addressBookId(key) : QString();
    }
    const QString code = grid.cell(ColCode, row);
    return RowCodes::isAddressBook(code) ? RowCodes::idOf(code) : QString();
}

// The address-book id of the subcontractor a comparison names by its key.
QString idOfKey(const StringGrid& grid, const CodeRows& codes, const QString& key) {
    if (key.isEmpty() || key.startsWith(kHandMade))
        return {};
    const int row = codes.rowOf(key);
    if (row >= 0)
        return idOfRow(grid, row);
    // A subcontractor no longer in the grid is still known by its key when
    // it came from the address book.
    return RowCodes::isAddressBook(key) ? RowCodes::idOf(key) : QString();
}

QString wholeAmount(const QString& text) {
    const std::optional<double> amount = platform::parseNumberLenient(text);
    return amount ? platform::formatNumber(*amount, QStringLiteral("#,##0.#")) : text;
}

bool isDeclined(const StringGrid& grid, int row) {
    return grid.cell(ColQuote, row).trimmed() == QLatin1String("niet");
}

} // namespace

std::optional<std::vector<QuoteArchiveRow>> collectQuoteArchive(const StringGrid& mirror,
                                                                const StringGrid& grid) {
    if (mirror.cell(0, 0).isEmpty())
        return std::nullopt;
    std::vector<QuoteArchiveRow> rows;
    const CodeRows codes(grid);
    const auto add = [&rows](QuoteArchiveRow row) {
        if (!row.oa_id.isEmpty())
            rows.push_back(std::move(row));
    };

    for (int m = 0; m < mirror.rowCount(); ++m) {
        const QString code = mirror.cell(kCode, m);
        for (const QStringList& f : decodeListEntries(mirror.cell(kRanking, m))) {
            if (f.size() < 9)
                continue;
            QuoteArchiveRow row;
            row.oa_id = idOfKey(grid, codes, f[5]);
            row.act_kode = code;
            row.volgno = f[0];
            row.naam = f[1];
            row.bedrag = f[2];
            row.verschil = f[3];
            row.verschilp = f[4];
            row.oap = f[6];
            row.epp = f[7];
            row.kpp = f[8];
            add(std::move(row));
        }
    }
    for (int m = 0; m < mirror.rowCount(); ++m) {
        const QString code = mirror.cell(kCode, m);
        for (const QStringList& f : decodeListEntries(mirror.cell(kSetAside, m))) {
            if (f.size() < 3)
                continue;
            QuoteArchiveRow row;
            row.oa_id = idOfKey(grid, codes, f[2]);
            row.act_kode = code;
            row.volgno = QStringLiteral("-1");
            row.naam = f[0].trimmed();
            row.bedrag = wholeAmount(f[1]);
            add(std::move(row));
        }
    }
    for (int m = 0; m < mirror.rowCount(); ++m) {
        const QString code = mirror.cell(kCode, m);
        for (const QStringList& f : decodeListEntries(mirror.cell(kWithoutTotal, m))) {
            // Only for a subcontractor the project still lists.
            if (f.size() < 2 || codes.rowOf(f[0]) < 0)
                continue;
            QuoteArchiveRow row;
            row.oa_id = idOfKey(grid, codes, f[0]);
            row.act_kode = code;
            row.volgno = QStringLiteral("-2");
            row.naam = f[1];
            add(std::move(row));
        }
    }

    // Declined subcontractors, then the requests without an answer.
    const int end = Rules::usedRowsEnd(grid);
    for (const bool declined : {true, false}) {
        QString workPackage;
        for (int r = FirstDataRow; r < end; ++r) {
            const QString code = grid.cell(ColCode, r);
            if (code.isEmpty()) {
                workPackage = grid.cell(ColWpCode, r);
                continue;
            }
            if (!RowCodes::isSubcontractor(code) || grid.cell(ColName, r).isEmpty())
                continue;
            if (declined ? !isDeclined(grid, r)
                         : isDeclined(grid, r) || !grid.cell(ColWpCode, r).isEmpty())
                continue;
            QuoteArchiveRow row;
            row.oa_id = idOfRow(grid, r);
            row.act_kode = workPackage;
            row.volgno = declined ? QStringLiteral("-3") : QStringLiteral("-4");
            row.naam = grid.cell(ColName, r).trimmed();
            add(std::move(row));
        }
    }
    return rows;
}

void pruneComparisons(StringGrid& mirror, const StringGrid& grid) {
    const auto hasHandMadeColumn = [&mirror](int m) {
        // The quote columns' keys stand in row 1 of the stored sheet cells,
        // items "column^row^text~".
        for (const QString& item : mirror.cell(kItems, m).split(u'~')) {
            const QStringList f = item.split(u'^');
            if (f.size() >= 3 && f[1] == QLatin1String("1") && f[2].startsWith(kHandMade))
                return true;
        }
        return false;
    };
    const int end = Rules::usedRowsEnd(grid);
    for (int r = FirstDataRow; r < end; ++r) {
        if (!grid.cell(ColCode, r).isEmpty())
            continue;
        const QString code = grid.cell(ColWpCode, r);
        if (code.isEmpty())
            continue;
        int m = 0;
        while (m < mirror.rowCount() && mirror.cell(kCode, m) != code)
            ++m;
        if (m == mirror.rowCount())
            continue;
        bool quoted = false;
        for (int s = r + 1; s < end && !grid.cell(ColCode, s).isEmpty(); ++s)
            quoted = quoted || grid.cell(ColQuote, s) == QLatin1String("wel");
        if (quoted || hasHandMadeColumn(m))
            continue;
        if (mirror.rowCount() == 1)
            mirror.clearRows(0, 1);
        else
            mirror.removeRows(m);
    }
}

} // namespace project
