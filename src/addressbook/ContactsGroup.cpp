/*
 * Shows a ContactList in a grid and turns clicks and buttons into changes of that list. Grid row 0
 * is the header, so grid row n stands for list row n - 1. The list is the source of truth: a
 * handler changes it, directly or through a modal dialog, and showContacts() then rebuilds the
 * rows. Only the current row and the origin flag for colouring are read back from the grid.
 */
#include "addressbook/ContactsGroup.h"

#include "addressbook/ContactList.h"
#include "addressbook/SubcontractorJudgements.h"
#include "addressbook/u_murvelin_memo.h"
#include "addressbook/u_murvelin_staf.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace addressbook {

ContactsGroup::ContactsGroup(ContactList& contacts, std::function<QString()> companyName,
                             widgets::MainWindowServices& services, QWidget* parent)
    : QGroupBox(QStringLiteral("contacten"), parent), contacts_(contacts),
      companyName_(std::move(companyName)), services_(services) {
    auto* layout = new QVBoxLayout(this);
    grid8.setColCount(10);
    grid8.setRowCount(2);
    grid8.setFixedRows(1);
    const QStringList headers{QString(),
                              QStringLiteral("naam"),
                              QStringLiteral("functie"),
                              QStringLiteral("telefoon"),
                              QStringLiteral("e-mail adres"),
                              QStringLiteral("memo")};
    for (int col = 0; col < headers.size(); ++col)
        grid8.setCell(col, 0, headers.at(col));
    grid8.setColWidth(0, 24);
    grid8.setColWidth(4, 293);
    // Columns 6 to 9 carry data that showContacts() writes but the user does not see; width 0
    // hides them.
    for (int col = 6; col <= 9; ++col)
        grid8.setColWidth(col, 0);
    grid8View = new platform::StringGridView(&grid8, this);
    grid8View->setObjectName(QStringLiteral("grid8"));
    grid8View->setSelectionColor(Qt::yellow);
    platform::StringGridHooks hooks;
    // Radios are added in column 0 alone, so the column is not needed.
    hooks.radioClick = [this](int, int row) {
        grid8RadioClick(row);
    };
    hooks.click = [this](int col, int row, Qt::KeyboardModifiers) {
        if (col == 5)
            grid8ButtonClick(row);
    };
    // Colours columns 0 to 4 of persons the subcontractor entered, going by the hidden flag in
    // column 7. The memo button in column 5 is left out, as the memo remains open to change.
    hooks.cellColor = [this](int col, int row) -> std::optional<QColor> {
        if (row >= 1 && col <= 4 && grid8.cell(7, row) == QStringLiteral("X"))
            return palette().color(QPalette::Light);
        return std::nullopt;
    };
    grid8View->hooks() = hooks;
    layout->addWidget(grid8View);
    auto* buttons = new QHBoxLayout;
    toevoegen_button = new QPushButton(QStringLiteral("toevoegen"), this);
    wijzigen_button = new QPushButton(QStringLiteral("wijzigen"), this);
    verwijderen_button = new QPushButton(QStringLiteral("verwijderen"), this);
    buttons->addWidget(toevoegen_button);
    buttons->addWidget(wijzigen_button);
    buttons->addWidget(verwijderen_button);
    layout->addLayout(buttons);
    connect(toevoegen_button, &QPushButton::clicked, this, &ContactsGroup::toevoegen_buttonClick);
    connect(wijzigen_button, &QPushButton::clicked, this, &ContactsGroup::wijzigen_buttonClick);
    connect(verwijderen_button, &QPushButton::clicked, this,
            &ContactsGroup::verwijderen_buttonClick);
    // Comes last because it enables or disables the buttons, which must exist by then.
    showContacts();
}

void ContactsGroup::showContacts() {
    const ContactList& list = contacts_;
    // Three persons need 4 rows; an empty list still gets 2, the header and one blank row that is
    // collapsed below.
    grid8.setRowCount(std::max(2, list.size() + 1));
    grid8.clearRows(1, grid8.rowCount() - 1);
    for (int i = 0; i < list.size(); ++i) {
        const Contact& c = list.at(i);
        const int row = i + 1;
        grid8.setCell(1, row, c.name);
        grid8.setCell(2, row, c.function);
        grid8.setCell(3, row, c.telephone);
        grid8.setCell(4, row, c.email);
        grid8.setCell(5, row,
                      keptMemo(c.memo).isEmpty() ? QStringLiteral("schrijf memo")
                                                 : QStringLiteral("open memo"));
        grid8.setCell(6, row, c.personId);
        grid8.setCell(7, row, c.fromSubcontractor ? QStringLiteral("X") : QString());
        grid8.setCell(8, row, c.memo);
        grid8.setCell(9, row, c.mainContact ? QStringLiteral("1") : QStringLiteral("0"));
        grid8.removeRadio(0, row);
        grid8.addRadio(0, row, c.mainContact);
        grid8.showRow(row);
        // Gives row 1 its height back after an earlier empty list had set it to 0.
        grid8.setRowHeight(row, grid8.defaultRowHeight());
    }
    if (list.size() == 0) {
        grid8.removeRadio(0, 1);
        grid8.setRowHeight(1, 0);
    }
    const bool any = list.size() > 0;
    wijzigen_button->setEnabled(any);
    verwijderen_button->setEnabled(any);
}

void ContactsGroup::grid8RadioClick(int row) {
    // The header and the blank row of an empty list fall outside 1 to size() and are ignored.
    if (row < 1 || row > contacts_.size())
        return;
    contacts_.toggleMainContact(row - 1);
    showContacts();
}

void ContactsGroup::grid8ButtonClick(int row) {
    if (row < 1 || row > contacts_.size())
        return;
    Tf_murvelin_memo memo(contacts_, row - 1, services_, window());
    memo.setWindowTitle(QStringLiteral("memo behorende bij ") + contacts_.at(row - 1).name);
    platform::Dialogs::execModal(memo);
    showContacts();
}

void ContactsGroup::toevoegen_buttonClick() {
    if (beforeChange)
        beforeChange();
    Tf_murvelin_staf staf(contacts_, services_, window());
    // A negative row is what ContactList::refusal() takes for a new person.
    staf.staf_rij = -1;
    platform::Dialogs::execModal(staf);
    showContacts();
}

void ContactsGroup::wijzigen_buttonClick() {
    if (beforeChange)
        beforeChange();
    // Taken after beforeChange has run, so it is the row current now. The header gives -1, and the
    // collapsed row of an empty list gives 0, which is not below a size of 0; both end at the
    // check.
    const int row = grid8.currentRow() - 1;
    if (row < 0 || row >= contacts_.size())
        return;
    if (const auto refusal = contacts_.editRefusal(row, companyName_())) {
        services_.info(*refusal);
        return;
    }
    // A reference into the list, used up before the dialog opens, since a change of the list
    // meanwhile could leave it dangling.
    const Contact& c = contacts_.at(row);
    Tf_murvelin_staf staf(contacts_, services_, window());
    staf.staf_rij = row;
    staf.Edit1->setText(c.name);
    staf.Edit2->setText(c.function);
    staf.Edit3->setText(c.telephone);
    staf.Edit4->setText(c.email);
    staf.setWindowTitle(QStringLiteral("gegevens van ") + c.name + QStringLiteral(" wijzigen"));
    platform::Dialogs::execModal(staf);
    showContacts();
}

void ContactsGroup::verwijderen_buttonClick() {
    if (beforeChange)
        beforeChange();
    const int row = grid8.currentRow() - 1;
    if (row < 0 || row >= contacts_.size())
        return;
    // The subcontractor's own persons are shared by every company.
    if (const auto refusal = contacts_.editRefusal(row, companyName_())) {
        services_.info(*refusal);
        return;
    }
    // Past the refusal above, remove() cannot reach its own silent return for the subcontractor's
    // persons.
    contacts_.remove(row);
    showContacts();
}

} // namespace addressbook
