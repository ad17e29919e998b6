/*
 * Decides which keys and cells of the comparison sheet accept input, and supplies the Dutch
 * message when a change is refused. The functions only read the sheet and change nothing, so
 * callers may ask before they act. A line's origin code, found through the start of its column
 * group, decides most answers about a priced line.
 */
#include "comparison/sheet/SheetEditing.h"

namespace comparison::editing {

using namespace sheet;

namespace {
const QString kOnlyByDialog =
    QStringLiteral("\n\rdeze kunt u alleen met het betreffende scherm wijzigen");
const QString kRemoveFirst = QStringLiteral("\n\rU dient deze eerst te verwijderen");
} // namespace

bool editorAccepts(const ComparisonSheet& sheet, int col, int row, const QString& text, QChar c) {
    if (sheet.isSubtotalRow(row))
        return false;
    if (col != ColQuantity)
        return true;
    // In an empty quantity a comma is refused, so "0,5" has to start with its zero. Once there is
    // text, "-" no longer passes.
    if (text.isEmpty())
        return c == u'-' || c.isDigit();
    if (c == kDecimal)
        return !text.contains(kDecimal);
    return c.isDigit() || c == QChar(u'\b');
}

QString unitPriceRefusal(const QString& text, QChar c) {
    if (c == QChar(u'\b') || c == QChar(0x7f))
        return {};
    // `text` is the price before the key is added: with eight characters a ninth still passes,
    // with nine it is refused. This test comes first, so a letter typed into a full price gets the
    // length message.
    if (text.size() > 8)
        return kPriceTooLong;
    if ((c < u'0' || c > u'9') && c != u'-' && c != kDecimal && c != u'.')
        return kPriceNotANumber;
    // The refusals "-" and "," are not messages to show. They only differ from empty, so that a
    // caller can drop the key silently, while the two named constants are meant for the user.
    if (c == u'-' && !text.isEmpty())
        return QStringLiteral("-");
    if (c == kDecimal && text.contains(kDecimal))
        return QStringLiteral(",");
    return {};
}

bool canEditCell(const ComparisonSheet& sheet, int col, int row) {
    if (row < FirstLineRow || col < FirstQuoteCol || sheet.isSubtotalRow(row))
        return false;
    const std::optional<int> k = sheet.groupStart(col, 3);
    if (!k)
        return false;
    return !pricedThroughDialog(sheet.werkgrid.cell(*k + OriginCode, row));
}

QString unitPriceMessage(const ComparisonSheet& sheet, int col, int row) {
    if (sheet.werkgrid.colCount() == MinCols &&
        sheet.werkgrid.cell(FirstQuoteCol, RowName).isEmpty())
        return QStringLiteral("er zijn geen onderannemerskolommen aanwezig");
    if (col <= ColUnit)
        return QStringLiteral("U dient eerst een onderaannemerskolom te selecteren");
    if (sheet.isSubtotalRow(row))
        return QStringLiteral("U kunt zelf geen gegevens invoeren op een subtotaalregel");
    // Outside a quote group the origin stays empty and matches no code below. Origin "3" has no
    // message here, whereas lineTotalMessage does refuse it.
    const std::optional<int> k = sheet.groupStart(col, 3);
    const QString origin = k ? sheet.werkgrid.cell(*k + OriginCode, row) : QString();
    if (origin == QLatin1String("1"))
        return QStringLiteral("deze prijs is een een geschatte eenheidprijs") + kOnlyByDialog;
    if (origin == QLatin1String("2"))
        return QStringLiteral("deze prijs is een geschatte totaalprijs") + kOnlyByDialog;
    if (origin == QLatin1String("4"))
        return QStringLiteral("dit is een gekopieerde prijs\n\rdeze kunt U alleen met het "
                              "betreffende scherm wijzigen");
    if (origin == QLatin1String("5"))
        return QStringLiteral("dit is een zelf afgeprijsde prijs") + kOnlyByDialog;
    if (origin == QLatin1String("6"))
        return QStringLiteral("dit is een prijs uit het prijzenbestand") + kOnlyByDialog;
    return {};
}

QString lineTotalMessage(const ComparisonSheet& sheet, int col, int row) {
    const std::optional<int> k = sheet.groupStart(col, 3);
    const QString origin = k ? sheet.werkgrid.cell(*k + OriginCode, row) : QString();
    if (origin == QLatin1String("1"))
        return QStringLiteral("dit is een geschatte eenheidsprijs") + kRemoveFirst;
    if (origin == QLatin1String("2"))
        return QStringLiteral("dit is een geschatte totaalprijs") + kRemoveFirst;
    if (origin == QLatin1String("4"))
        return QStringLiteral("dit is een gekopieerde prijs") + kRemoveFirst;
    if (origin == QLatin1String("6"))
        return QStringLiteral("dit is een prijs uit het prijzenbestand") + kRemoveFirst;
    if (origin == QLatin1String("3"))
        return QStringLiteral("deze totaalprijs is gebaseerd op de door de onderaannemer "
                              "opgegeven hoeveelheid") +
               kRemoveFirst;
    if (origin == QLatin1String("5"))
        return QStringLiteral("dit is een zelf afgeprijsde prijs") + kOnlyByDialog;
    return {};
}

} // namespace comparison::editing
