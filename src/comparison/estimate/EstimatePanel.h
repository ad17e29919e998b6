#pragma once

#include "comparison/sheet/ComparisonSheet.h"
#include "platform/StringGrid.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace comparison {

// What the estimate panel does with the estimate grid and the comparison
// sheet, apart from the window: which amount columns count, the amount of an
// estimate row, taking lines and blocks of lines into the sheet, taking
// amounts for the sheet's own lines, and searching the estimate.
//
// The amount columns 5 to 9 ("loon" to "totaal") count while their header
// cell carries image 0; "totaal" excludes the other four.
class EstimatePanel {
public:
    EstimatePanel(platform::StringGrid& estimate, ComparisonSheet& sheet)
        : estimate_(estimate), sheet_(sheet) {}

    // --- amount columns ----------------------------------------------------------
    static void toggleAmountColumn(platform::StringGrid& estimate, int col);
    static bool isSelected(const platform::StringGrid& estimate, int col);
    static bool anySelected(const platform::StringGrid& estimate);
    // What column 4 of a taken line says of the parts: "TO" for the total,
    // else "Ar", "Ma", "Me", "Oa" for the parts selected.
    static QString partsTag(const platform::StringGrid& estimate);
    // The amount of an estimate row: the selected columns added up, halves
    // to the even whole number. A cell beyond ±9e15, or a sum beyond it,
    // is unreadable and counts 0, like text that is no number.
    static qlonglong amount(const platform::StringGrid& estimate, int row);

    // An estimate row whose control code is ".", ",", "-" or a double quote
    // (comments and lines that do not count) is never taken.
    static bool isRefused(const QString& controlCode);

    // --- the estimate column of the sheet -----------------------------------------
    // The first group from column 14 named "begroting"; -1 when none.
    static int estimateGroup(const ComparisonSheet& sheet);
    // The first cell of row 0 (from column 1) that reads "begroting"; -1 when none.
    static int estimateColumnByName(const ComparisonSheet& sheet);

    // --- taking lines -------------------------------------------------------------
    struct Taken {
        bool taken = false;
        // Shown before anything else (a refusal, or that the estimate column
        // is made now); empty for none.
        QString message;
        int sheetRow = -1; // the new line
    };
    // The toolbar's "take line": the estimate row becomes a new line at
    // `sheetRow`, with its amount in the estimate column when an amount
    // column is selected (made first when missing). Refused rows are passed
    // over silently.
    Taken takeLine(int estimateRow, int sheetRow);
    // A double-click: like takeLine, but a refused row says why, and only an
    // amount above 0 is written.
    Taken takeLineByDoubleClick(int estimateRow, int sheetRow);

    // The rows a right click on `row` takes: the selection when it spans
    // several rows, else the block below the row's level sign.
    static std::pair<int, int> blockOf(const platform::StringGrid& estimate, int row,
                                       const platform::CellRect& selection);
    struct BlockTaken {
        QString columnMessage;  // the estimate column is made now
        QString refusedMessage; // the codes passed over
        int nextSheetRow = -1;
        int lines = 0;
    };
    BlockTaken takeBlock(int firstRow, int lastRow, int sheetRow);
    static QString refusedCodesMessage(const QStringList& codes);

    // "take amounts": the amount of every sheet line whose description,
    // quantity and unit match an estimate row, "?" where none matches.
    // Quantities compare as numbers, so that "1.234,00" in the estimate and
    // "1234,00" in the sheet match. Gives the refusal, or empty.
    QString takeAmounts(bool fileOpen);

    // --- the sheet's own events ------------------------------------------------------
    // An estimate row dropped on sheet line `sheetRow`: its amount into the
    // estimate column's line total of that line. A refusal goes to inform and
    // nothing changes; a missing estimate column is made (said through
    // inform); where the line's description, quantity or unit differ from the
    // row's, ask may stop it. True when the amount was written.
    bool dropLine(int estimateRow, int sheetRow, const std::function<void(const QString&)>& inform,
                  const std::function<bool(const QString&)>& ask);
    // The first estimate row whose trimmed code, description, quantity and
    // unit equal those of sheet line `sheetRow`; -1 when none.
    int matchingRow(int sheetRow) const;
    inline static const QString kNoMatchingRow =
        QStringLiteral("er is geen overeenkomstige regel gevonden in het begrotingsscherm");

    // --- search ---------------------------------------------------------------------
    // The columns the four criteria search: code, description, quantity, unit.
    static constexpr std::array<int, 4> kSearchCols = {0, 2, 3, 4};
    // The dialog's check of the criteria: the refusal, or empty with `field`
    // the one filled in.
    static QString checkCriteria(const std::array<QString, 4>& criteria, int& field);
    // The first row from `fromRow` on where any non-blank criterion occurs in
    // its column, letter case ignored; -1 when none.
    static int findRow(const platform::StringGrid& estimate, const std::array<QString, 4>& criteria,
                       int fromRow);

    inline static const QString kNoEstimate =
        QStringLiteral("U dient eerst een begroting te openen");
    inline static const QString kMakingColumn =
        QStringLiteral("er is nog geen begrotingskolom aanwezig, deze wordt nu aangemaakt");
    inline static const QString kNoAmountColumn = QStringLiteral(
        "U dient een kolom in de begroting te selecteren om bedragen uit te importeren");

private:
    // The selected amount columns of an estimate row added up, not rounded.
    static double selectedSum(const platform::StringGrid& estimate, int row);
    // Inserts a line at `sheetRow` with the estimate row's code, description,
    // quantity and unit; -1 when the sheet refuses a line there.
    int insertLine(int estimateRow, int sheetRow);
    // The estimate column's group, made (with `message`) when missing.
    int ensureEstimateGroup(bool byName, QString* message);

    platform::StringGrid& estimate_;
    ComparisonSheet& sheet_;
};

} // namespace comparison
