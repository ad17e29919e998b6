// The properties of grid cells: colours, fonts, alignment, pictures, check
// boxes and radio buttons, each reaching a merge's base cell.
#include "platform/StringGrid.h"
#include "platform/StringGridCells.h"

namespace platform {

// A covered cell of a merge answers with its base cell's record. Null means that nothing is
// stored, and the getters below then return their own defaults.
const StringGrid::CellExtra* StringGrid::extraAt(int col, int row) const {
    return extraOf(baseRefAt(col, row));
}

// The writing counterpart of extraAt. Outside the grid it returns null and leaves base untouched;
// otherwise base receives the cell that holds the record, which is the one the setters must report
// as changed.
StringGrid::CellExtra* StringGrid::extraFor(int col, int row, CellPos* base) {
    if (!inside(col, row))
        return nullptr;
    const CellPos at = baseCell(col, row);
    if (base)
        *base = at;
    return &extraForWrite(slotForWrite(at.col, at.row));
}

namespace {

// Sets field to value and reports whether that changed it.
template <typename T> bool assign(T& field, const T& value) {
    // Equal values stop here, so setting a property to what it already is reports no change.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

QColor StringGrid::cellColor(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    // An invalid colour means that the cell has none of its own; the view then looks for another
    // source.
    return e ? e->background : QColor();
}

void StringGrid::setCellColor(int col, int row, const QColor& color) {
    CellPos base;
    if (CellExtra* e = extraFor(col, row, &base); e && assign(e->background, color))
        changedCell(base.col, base.row);
}

QColor StringGrid::fontColor(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    return e ? e->fontColor : QColor();
}

void StringGrid::setFontColor(int col, int row, const QColor& color) {
    CellPos base;
    if (CellExtra* e = extraFor(col, row, &base); e && assign(e->fontColor, color))
        changedCell(base.col, base.row);
}

CellFont StringGrid::cellFont(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    return e ? e->font : CellFont();
}

void StringGrid::setCellFont(int col, int row, const CellFont& font) {
    CellPos base;
    if (CellExtra* e = extraFor(col, row, &base); e && assign(e->font, font))
        changedCell(base.col, base.row);
}

Qt::Alignment StringGrid::alignment(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    // Empty flags stand for an alignment that was not set, and the view's model replaces them with
    // left and vertically centred.
    return e ? e->alignment : Qt::Alignment();
}

void StringGrid::setAlignment(int col, int row, Qt::Alignment alignment) {
    CellPos base;
    if (CellExtra* e = extraFor(col, row, &base); e && assign(e->alignment, alignment))
        changedCell(base.col, base.row);
}

int StringGrid::image(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    return e ? e->image : -1;
}

Qt::Alignment StringGrid::imageAlignment(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    return e ? e->imageAlignment : Qt::AlignLeft | Qt::AlignVCenter;
}

void StringGrid::setImage(int col, int row, int index, Qt::Alignment alignment) {
    CellPos base;
    CellExtra* e = extraFor(col, row, &base);
    if (!e)
        return;
    // Negative indexes are stored as -1, the value for no picture: -5 becomes -1, while 0 is the
    // first picture.
    const bool changed = assign(e->image, std::max(-1, index));
    // The assignment stands before the test of changed on purpose: the other way round, a changed
    // picture would end the expression early and the new alignment would be lost.
    if (assign(e->imageAlignment, alignment) || changed)
        changedCell(base.col, base.row);
}

void StringGrid::addCheckBox(int col, int row, bool checked) {
    CellPos base;
    CellExtra* e = extraFor(col, row, &base);
    if (!e)
        return;
    // The flag goes first because setChecked ignores a cell without a check box.
    const bool changed = assign(e->checkBox, true);
    if (changed)
        changedCell(base.col, base.row);
    setChecked(col, row, checked);
}

void StringGrid::removeCheckBox(int col, int row) {
    CellPos base;
    CellExtra* e = extraFor(col, row, &base);
    if (!e || !e->checkBox)
        return;
    // Only the box and its state go. A state text written by setChecked stays in the cell, and the
    // view shows it as ordinary text from now on.
    e->checkBox = false;
    e->checked = false;
    changedCell(base.col, base.row);
}

bool StringGrid::hasCheckBox(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    return e && e->checkBox;
}

bool StringGrid::isChecked(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    if (!e || !e->checkBox)
        return false;
    // Once either text is set, the cell's text is the state. With "1" and "0" as the texts, a cell
    // holding "x" counts as unchecked, since only "1" matches.
    if (!checkedText_.isEmpty() || !uncheckedText_.isEmpty())
        return cell(col, row) == checkedText_;
    return e->checked;
}

void StringGrid::setChecked(int col, int row, bool checked) {
    CellPos base;
    CellExtra* e = extraFor(col, row, &base);
    if (!e || !e->checkBox)
        return;
    if (!checkedText_.isEmpty() || !uncheckedText_.isEmpty()) {
        // The flag is kept along with the text, as isChecked falls back on it when both texts are
        // empty again.
        e->checked = checked;
        setCell(col, row, checked ? checkedText_ : uncheckedText_);
        return;
    }
    if (assign(e->checked, checked))
        changedCell(base.col, base.row);
}

// Stored cells are neither rewritten nor reported; isChecked merely reads them by the new texts
// from its next call.
void StringGrid::setCheckBoxTexts(const QString& checkedText, const QString& uncheckedText) {
    checkedText_ = checkedText;
    uncheckedText_ = uncheckedText;
}

void StringGrid::addRadio(int col, int row, bool checked) {
    CellPos base;
    CellExtra* e = extraFor(col, row, &base);
    if (!e)
        return;
    const bool changed = assign(e->radio, true);
    // As in setImage, the assignment must come before changed, or a newly added button would miss
    // its state.
    if (assign(e->radioChecked, checked) || changed)
        changedCell(base.col, base.row);
}

void StringGrid::removeRadio(int col, int row) {
    CellPos base;
    CellExtra* e = extraFor(col, row, &base);
    if (!e || !e->radio)
        return;
    e->radio = false;
    e->radioChecked = false;
    changedCell(base.col, base.row);
}

bool StringGrid::hasRadio(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    return e && e->radio;
}

bool StringGrid::isRadioChecked(int col, int row) const {
    const CellExtra* e = extraAt(col, row);
    return e && e->radio && e->radioChecked;
}

// Other cells keep their state, so unselecting the rest of a group is up to the caller.
void StringGrid::setRadioChecked(int col, int row, bool checked) {
    CellPos base;
    CellExtra* e = extraFor(col, row, &base);
    if (e && e->radio && assign(e->radioChecked, checked))
        changedCell(base.col, base.row);
}

} // namespace platform
