/*
 * Computes volumes and areas of solids from optional dimensions and turns them into text. The
 * caller shows the fields named by inputCaptions, passes their values to compute in the same
 * order, and gets up to three figures back. Each figure is worked out by the figure helper, which
 * leaves out a result when a dimension is missing. shown then formats a value, and asQuantity
 * makes that text fit for a quantity cell. No state is kept between calls.
 */
#include "comparison/prices/Solids.h"

#include "platform/Numbers.h"

#include <cmath>
#include <numbers>

namespace comparison::solids {

namespace {

using Inputs = std::array<std::optional<double>, kMaxInputs>;
using Results = std::array<std::optional<Figure>, kMaxResults>;
using L = long double;

const QString kVolume = QStringLiteral("inhoud: ");
const QString kArea = QStringLiteral("oppervlakte: ");
const QString kMantle = QStringLiteral("mantelopp.: ");
constexpr L kPi = std::numbers::pi_v<L>;

// A result that needs the inputs at `needed`.
template <typename F>
std::optional<Figure> figure(const Inputs& in, std::initializer_list<int> needed,
                             const QString& kind, F f) {
    // Each formula lists its own inputs, so one empty field drops only the results that use it.
    // The list must name every index the formula reads: an index left out would silently count as
    // 0 below.
    for (int i : needed)
        if (!in[static_cast<size_t>(i)])
            return std::nullopt;
    const auto at = [&in](int i) {
        return static_cast<L>(in[static_cast<size_t>(i)].value_or(0.0));
    };
    // The formula runs in long double and is narrowed to double once, at the end. A value that
    // overflows to infinity, or is not a number, gives no result.
    const double v = static_cast<double>(f(at));
    if (!std::isfinite(v))
        return std::nullopt;
    return Figure{kind, v};
}

} // namespace

// The switch has no default, so a compiler can warn when a new solid gets no name. The empty
// return serves values outside the enum.
QString name(Solid s) {
    switch (s) {
    case Solid::Bolsector:
        return QStringLiteral("bolsector");
    case Solid::Bol:
        return QStringLiteral("bol");
    case Solid::Bolschijf:
        return QStringLiteral("bolschijf");
    case Solid::Ellipsoide:
        return QStringLiteral("ellipsoïde");
    case Solid::Ring:
        return QStringLiteral("ring");
    case Solid::Vat:
        return QStringLiteral("vat");
    case Solid::Bolsegment:
        return QStringLiteral("bolsegment");
    case Solid::Omwentelingsparaboloide:
        return QStringLiteral("omwentelingsparaboloïde");
    case Solid::Cilinder:
        return QStringLiteral("cilinder");
    case Solid::HolleCilinder:
        return QStringLiteral("holle cilinder");
    case Solid::RechteCirkelkegel:
        return QStringLiteral("rechte cirkelkegel");
    case Solid::AfgeknotteCirkelkegel:
        return QStringLiteral("afgeknotte cirkelkegel");
    }
    return {};
}

// The position of a caption is the index compute uses: for a Bolschijf, x(0) is r and x(3) is h.
// Reordering captions therefore means renumbering the formulas.
QStringList inputCaptions(Solid s) {
    switch (s) {
    case Solid::Bolsector:
        return {QStringLiteral("r: straal bol"), QStringLiteral("p: pijl"),
                QStringLiteral("a: straal grondvlak segment")};
    case Solid::Bol:
        return {QStringLiteral("r: straal")};
    case Solid::Bolschijf:
        return {QStringLiteral("r: straal bol"), QStringLiteral("a: straal plat vlak"),
                QStringLiteral("b: straal plat vlak"), QStringLiteral("h: hoogte schijf")};
    case Solid::Ellipsoide:
        return {QStringLiteral("a: halve as"), QStringLiteral("b: halve as"),
                QStringLiteral("c: halve as")};
    case Solid::Ring:
        return {QStringLiteral("d: diameter doorsnede"),
                QStringLiteral("D: diameter neutrale lijn")};
    case Solid::Vat:
        return {QStringLiteral("d: grootste middellijn"), QStringLiteral("d1: bodemmiddellijn"),
                QStringLiteral("h: vathoogte")};
    case Solid::Bolsegment:
        return {QStringLiteral("r: straal bol"), QStringLiteral("p: pijl"),
                QStringLiteral("a: straal grondvlak")};
    case Solid::Omwentelingsparaboloide:
    case Solid::Cilinder:
    case Solid::RechteCirkelkegel:
        return {QStringLiteral("r: straal grondvlak"), QStringLiteral("h: hoogte")};
    case Solid::HolleCilinder:
        return {QStringLiteral("R: uitwendige straal"), QStringLiteral("r: inwendige straal"),
                QStringLiteral("h: hoogte")};
    case Solid::AfgeknotteCirkelkegel:
        return {QStringLiteral("R: straal grondvlak"), QStringLiteral("r: straal bovenvlak"),
                QStringLiteral("h: hoogte")};
    }
    return {};
}

// Slots that a solid does not set stay empty, as r[1] and r[2] do for an Ellipsoide.
Results compute(Solid s, const Inputs& in) {
    Results r;
    switch (s) {
    case Solid::Bolsector:
        r[0] = figure(in, {0, 1}, kVolume, [](auto x) { return 2 * kPi * x(0) * x(0) * x(1) / 3; });
        // The cap, 2 pi r p, and the cone side, pi r a, taken together.
        r[1] = figure(in, {0, 1, 2}, kArea, [](auto x) { return kPi * x(0) * (2 * x(1) + x(2)); });
        break;
    case Solid::Bol:
        r[0] = figure(in, {0}, kVolume, [](auto x) { return 4 * kPi * x(0) * x(0) * x(0) / 3; });
        r[1] = figure(in, {0}, kArea, [](auto x) { return 4 * kPi * x(0) * x(0); });
        break;
    case Solid::Bolschijf:
        // The radius of the sphere is not needed for the volume, so this result appears without
        // field 0. With b = 0 the formula becomes that of the Bolsegment.
        r[0] = figure(in, {1, 2, 3}, kVolume, [](auto x) {
            return kPi / 6 * x(3) * (3 * x(1) * x(1) + 3 * x(2) * x(2) + x(3) * x(3));
        });
        r[1] = figure(in, {0, 3}, kArea, [](auto x) { return 2 * kPi * x(0) * x(3); });
        break;
    case Solid::Ellipsoide:
        r[0] =
            figure(in, {0, 1, 2}, kVolume, [](auto x) { return 4 * kPi * x(0) * x(1) * x(2) / 3; });
        break;
    case Solid::Ring:
        // The cross-section pi d²/4 times the length pi D of the neutral line.
        r[0] =
            figure(in, {0, 1}, kVolume, [](auto x) { return kPi * kPi / 4 * x(1) * x(0) * x(0); });
        r[1] = figure(in, {0, 1}, kArea, [](auto x) { return kPi * kPi * x(1) * x(0); });
        break;
    case Solid::Vat:
        // With equal diameters this gives pi/4 d² h, the volume of a cylinder.
        r[0] = figure(in, {0, 1, 2}, kVolume,
                      [](auto x) { return kPi / 12 * x(2) * (2 * x(0) * x(0) + x(1) * x(1)); });
        break;
    case Solid::Bolsegment:
        // With p = a = r this is half a sphere, 2/3 pi r³. The curved area below needs r and p
        // instead, so either figure can appear without the other.
        r[0] = figure(in, {1, 2}, kVolume,
                      [](auto x) { return kPi / 6 * x(1) * (3 * x(2) * x(2) + x(1) * x(1)); });
        r[1] = figure(in, {0, 1}, kMantle, [](auto x) { return 2 * kPi * x(0) * x(1); });
        break;
    case Solid::Omwentelingsparaboloide:
        r[0] = figure(in, {0, 1}, kVolume, [](auto x) { return kPi * x(0) * x(0) * x(1) / 2; });
        break;
    case Solid::Cilinder:
        r[0] = figure(in, {0, 1}, kVolume, [](auto x) { return kPi * x(0) * x(0) * x(1); });
        r[1] = figure(in, {0, 1}, kMantle, [](auto x) { return 2 * kPi * x(0) * x(1); });
        // The mantle plus both end circles: r = 1 and h = 1 give 4 pi, about 12.57.
        r[2] = figure(in, {0, 1}, kArea, [](auto x) { return 2 * kPi * x(0) * (x(0) + x(1)); });
        break;
    case Solid::HolleCilinder:
        r[0] = figure(in, {0, 1, 2}, kVolume,
                      [](auto x) { return kPi * x(2) * (x(0) * x(0) - x(1) * x(1)); });
        break;
    case Solid::RechteCirkelkegel:
        r[0] = figure(in, {0, 1}, kVolume, [](auto x) { return kPi / 3 * x(0) * x(0) * x(1); });
        // The root is the slant height: r = 3 and h = 4 give 5, so the mantle is 15 pi, about
        // 47.12.
        r[1] = figure(in, {0, 1}, kMantle,
                      [](auto x) { return kPi * x(0) * std::sqrt(x(0) * x(0) + x(1) * x(1)); });
        break;
    case Solid::AfgeknotteCirkelkegel:
        r[0] = figure(in, {0, 1, 2}, kVolume, [](auto x) {
            return kPi / 3 * x(2) * (x(0) * x(0) + x(1) * x(1) + x(0) * x(1));
        });
        r[1] = figure(in, {0, 1, 2}, kMantle, [](auto x) {
            // The slant height follows from the difference of the radii: R = 4, r = 1 and h = 4
            // give d = 3 and a root of 5, so the mantle is 25 pi, about 78.54. The sign of d does
            // not matter, as it is squared.
            const L d = x(0) - x(1);
            return kPi * (x(0) + x(1)) * std::sqrt(x(2) * x(2) + d * d);
        });
        break;
    }
    return r;
}

QString shown(double value) {
    return platform::formatNumber(value, QStringLiteral("#,###.0"));
}

// Expects text with a decimal comma, as shown makes it: "4.188,8" becomes "4188,8". A decimal
// point would be removed as if it were grouping, turning "4188.8" into "41888".
QString asQuantity(const QString& shownValue) {
    QString v = shownValue.trimmed();
    v.remove(u'.');
    return v;
}

} // namespace comparison::solids
