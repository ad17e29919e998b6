#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace comparison::solids {

// The solids calculator's figures: volumes and areas of twelve simple solids
// from their dimensions.

enum class Solid {
    Bolsector,
    Bol,
    Bolschijf,
    Ellipsoide,
    Ring,
    Vat,
    Bolsegment,
    Omwentelingsparaboloide,
    Cilinder,
    HolleCilinder,
    RechteCirkelkegel,
    AfgeknotteCirkelkegel,
};
constexpr int kSolidCount = 12;
constexpr int kMaxInputs = 4;
constexpr int kMaxResults = 3;

// The name shown above the picture ("bol", "holle cilinder", ...).
QString name(Solid s);
// The captions of the input fields the solid uses, in field order.
QStringList inputCaptions(Solid s);

struct Figure {
    QString kind; // "inhoud: ", "oppervlakte: ", "mantelopp.: "
    double value = 0.0;
};

// The results of a solid for the inputs filled in (nothing for an empty
// field); a result is there only when every input it needs is.
std::array<std::optional<Figure>, kMaxResults>
compute(Solid s, const std::array<std::optional<double>, kMaxInputs>& inputs);

// A result as the window shows it: one decimal, grouped thousands, no digit
// before the comma below 1 ("4.188,8", ",5").
QString shown(double value);
// The shown value as the quantity it becomes in the sheet: without grouping.
QString asQuantity(const QString& shownValue);

} // namespace comparison::solids
