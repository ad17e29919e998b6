/*
 * Six numbered line edits hold one contractor entry, and the handlers carry it along: into the
 * fields from a grid row, a picked search hit or the own company, and from there through
 * CompetingContractors::enter into the caller's grid. A refusal leaves the fields as typed.
 * aannemer_rij tells a new entry, after which the dialog stays open, from a change, which closes
 * it. The pick list and hits_ are filled and emptied together, and while the list is visible Down
 * and Enter in a field act on the list instead of moving the focus.
 */
#include "tender/result/u_aannemers.h"

#include "platform/StringGrid.h"
#include "tender/result/TenderResult.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace tender {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

constexpr std::array<const char*, 6> kCaptions{{"naam aannemer", "vestigingsplaats",
                                                " contactpersoon", "telefoonnummer", "e-mailadres",
                                                "inschrijfbedrag"}};

} // namespace

Tf_aannemers::Tf_aannemers(widgets::MainWindowServices& main, platform::StringGrid& grid,
                           QWidget* parent)
    : QDialog(parent), main_(main), grid_(grid) {
    setObjectName(QStringLiteral("f_aannemers"));
    setWindowTitle(QStringLiteral("aannemers invoeren"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Aannemer invoeren"), QStringLiteral("invoeren_menubutton"),
          QStringLiteral("markering invoeren"), look.imageAt(45, QStringLiteral("ok")),
          [this] {
              invoeren_menubuttonClick();
          }},
         {QStringLiteral("Eigen bedrijf invoeren"), QStringLiteral("eigen_bedrijf_menubutton"),
          QStringLiteral("eigen bedrijf invoeren"), look.imageAt(87, QStringLiteral("home")),
          [this] {
              Eigenbedrijfinvoeren1Click();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              Schermsluiten1Click();
          }}});
    // The indexes follow the order of the commands in the call above, for the menu items and the
    // buttons alike. A command added in between shifts those after it.
    MainMenu1 = bar.menuBar;
    Aannemerinvoeren1 = bar.items[0];
    Eigenbedrijfinvoeren1 = bar.items[1];
    Schermsluiten1 = bar.items[2];
    invoeren_menubutton = bar.buttons[0];
    eigen_bedrijf_menubutton = bar.buttons[1];
    scherm_sluiten_menubutton = bar.buttons[2];
    if (auto* options = qobject_cast<QMenu*>(Schermsluiten1->parent()))
        options->insertSeparator(Schermsluiten1);

    // Field numbers run from 1 to 6 while the arrays start at 0. The "Tag" property carries the
    // number to fieldKey, which needs it to find the neighbouring field.
    auto* fields = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kCaptions[static_cast<size_t>(i)]), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setProperty("Tag", i + 1);
        edit->installEventFilter(this);
        fields->addWidget(label, i, 0);
        fields->addWidget(edit, i, 1);
        // Only five labels are kept. They are greyed together with their fields for the own
        // company, whose bid in field 6 stays open, so Label(6) does not exist and at() would
        // throw.
        if (i < 5)
            labels_[static_cast<size_t>(i)] = label;
        edits_[static_cast<size_t>(i)] = edit;
    }
    // Digits with the Dutch separators: a typed "1.250.000" stays whole and is
    // read as one number when entered, never as its digits run together.
    Edit(6)->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.,]{0,24}")), Edit(6)));
    Edit(6)->setAlignment(Qt::AlignRight);
    zoeken_button = new QToolButton(this);
    zoeken_button->setObjectName(QStringLiteral("zoeken_button"));
    zoeken_button->setToolTip(QStringLiteral("aannemer zoeken in  het Murvelin adressenbestand"));
    zoeken_button->setIcon(widgets::WindowServices::builtIn(QStringLiteral("search")));
    veld_leegmaken_button = new QToolButton(this);
    veld_leegmaken_button->setObjectName(QStringLiteral("veld_leegmaken_button"));
    veld_leegmaken_button->setToolTip(QStringLiteral("invoergegevens leegmaken"));
    veld_leegmaken_button->setIcon(widgets::WindowServices::builtIn(QStringLiteral("clear")));
    fields->addWidget(zoeken_button, 0, 2);
    fields->addWidget(veld_leegmaken_button, 0, 3);
    layout->addLayout(fields);

    // The pick list lies over the fields under the name.
    ListBox1 = new QListWidget(this);
    // The list is in no layout: it has a fixed size and zoeken_buttonClick places it, so showing
    // it does not push the fields aside.
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedSize(257, 120);
    ListBox1->setStyleSheet(QStringLiteral("QListWidget { background: white; color: black; } "
                                           "QListWidget::item:selected { background: yellow; "
                                           "color: black; }"));
    ListBox1->installEventFilter(this);
    ListBox1->hide();

    connect(zoeken_button, &QToolButton::clicked, this, [this] { zoeken_buttonClick(); });
    connect(veld_leegmaken_button, &QToolButton::clicked, this,
            [this] { veld_leegmaken_buttonClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    look.drawMenu(*MainMenu1);
    resize(425, 230);
}

void Tf_aannemers::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!widgets::opensWindow(*event))
        return;
    FormActivate();
}

// fillFromRow may have disabled fields 1 to 5 before the window is shown, when the row is the own
// company's. The bid is then the one field left to type in.
void Tf_aannemers::FormActivate() {
    if (Edit(1)->isEnabled())
        Edit(1)->setFocus();
    else
        Edit(6)->setFocus();
}

// This fills the fields only. The caller sets aannemer_rij itself; while that is -1, entering
// counts as a new entry.
void Tf_aannemers::fillFromRow(int row) {
    const ContractorEntry e = CompetingContractors::readRow(grid_, row);
    showEntry(e);
    Edit(6)->setText(e.bid);
    setOwnCompanyLook(CompetingContractors::isOwnCompany(e));
}

ContractorEntry Tf_aannemers::entry() const {
    return {Edit(1)->text(), Edit(2)->text(), Edit(3)->text(),
            Edit(4)->text(), Edit(5)->text(), Edit(6)->text()};
}

// The bid is left alone, so that picking an address does not wipe an amount already typed. Callers
// that want another bid set or clear field 6 themselves.
void Tf_aannemers::showEntry(const ContractorEntry& e) {
    Edit(1)->setText(e.name);
    Edit(2)->setText(e.place);
    Edit(3)->setText(e.contact);
    Edit(4)->setText(e.phone);
    Edit(5)->setText(e.email);
}

// Locks everything that identifies the contractor, including the search and clear buttons, which
// could otherwise overwrite the own company's name. Unlocking gives the labels a default palette,
// so they follow the normal colours again instead of a remembered one.
void Tf_aannemers::setOwnCompanyLook(bool own) {
    for (QLabel* label : labels_) {
        QPalette palette = label->palette();
        if (own)
            palette.setColor(QPalette::WindowText, kSilver);
        else
            palette = QPalette();
        label->setPalette(palette);
    }
    for (int i = 1; i <= 5; ++i)
        Edit(i)->setEnabled(!own);
    zoeken_button->setEnabled(!own);
    veld_leegmaken_button->setEnabled(!own);
}

// A refusal can point at a field that is locked for the own company; the focus then stays where it
// is.
void Tf_aannemers::focusField(int number) {
    QLineEdit* field = Edit(number);
    if (field->isEnabled())
        field->setFocus();
}

void Tf_aannemers::invoeren_menubuttonClick() {
    // The grid is changed by this call or a refusal comes back with a text and a field number. The
    // box below is chosen by the ending of that text, so rewording the duplicate message in
    // CompetingContractors also changes which box shows it.
    if (const auto refusal = CompetingContractors::enter(grid_, aannemer_rij, entry())) {
        // The duplicate goes through the plain box; the missing fields through
        // the one that holds the grids.
        if (refusal->text.endsWith(QStringLiteral(" is al ingevoerd")))
            main_.info(refusal->text);
        else
            main_.informatie(refusal->text);
        focusField(refusal->focus);
        return;
    }
    // A new entry leaves an empty form ready for the next contractor. A change has its single row
    // done and closes the dialog; the result 2 is the same as for "Scherm sluiten", so it does not
    // tell the caller whether anything was entered.
    reset(true);
    if (aannemer_rij >= 1)
        done(2);
}

// Without withBid only the contractor is cleared and a typed bid survives. Unlocking has to come
// before the focus is set, since a disabled line edit does not accept it.
void Tf_aannemers::reset(bool withBid) {
    for (int i = 1; i <= 5; ++i)
        Edit(i)->clear();
    clearHits();
    setOwnCompanyLook(false);
    if (withBid) {
        Edit(6)->clear();
        Edit(1)->setFocus();
    }
}

void Tf_aannemers::clearHits() {
    ListBox1->clear();
    ListBox1->hide();
    hits_.clear();
}

// The own company may be in the grid once. It is entered under the fixed name
// TenderResult::OwnCompany, by which it is found here, and only its bid is typed.
void Tf_aannemers::Eigenbedrijfinvoeren1Click() {
    if (CompetingContractors::findKey(grid_, TenderResult::OwnCompany) >= 1) {
        main_.informatie(QStringLiteral("Uw eigen bedrijf is al ingevoerd"));
        return;
    }
    clearHits();
    showEntry({TenderResult::OwnCompany, {}, {}, {}, {}, {}});
    Edit(6)->clear();
    setOwnCompanyLook(true);
    Edit(6)->setFocus();
}

void Tf_aannemers::Schermsluiten1Click() {
    done(2);
}

void Tf_aannemers::veld_leegmaken_buttonClick() {
    reset(false);
}

void Tf_aannemers::zoeken_buttonClick() {
    if (Edit(1)->text().trimmed().isEmpty()) {
        main_.informatie(QStringLiteral("U heeft nog geen aannemersnaam ingevoerd"));
        Edit(1)->setFocus();
        return;
    }
    // Each search shows its own hits only, so that the list and the hits
    // behind it stay in step.
    clearHits();
    hits_ = CompetingContractors::search(main_.database(), Edit(1)->text());
    for (const ContractorHit& hit : hits_)
        ListBox1->addItem(hit.caption());
    if (hits_.empty()) {
        main_.informatie(QStringLiteral("er zijn geen aannemers gevonden in ons adressenbestand "
                                        "die voldoen aan uw invoer"));
        return;
    }
    // The list is a child of the dialog, so the field's lower left corner is converted to dialog
    // coordinates: a name field at y 60 with a height of 24 puts the list at y 84. raise() keeps
    // it above the fields it covers.
    ListBox1->move(Edit(1)->mapTo(this, QPoint(0, Edit(1)->height())));
    ListBox1->raise();
    ListBox1->show();
}

// The row number is also the index in hits_, and -1 means that no row is chosen. The hit must be
// used before clearHits, which destroys it.
void Tf_aannemers::ListBox1DblClick() {
    const int index = ListBox1->currentRow();
    if (index < 0 || index >= static_cast<int>(hits_.size()))
        return;
    showEntry(CompetingContractors::pick(hits_[static_cast<size_t>(index)], Edit(6)->text()));
    clearHits();
}

// True means the key is used up and reaches neither the line edit nor the dialog; false leaves it
// to the line edit as ordinary typing.
bool Tf_aannemers::fieldKey(QLineEdit* field, int key) {
    const int number = field->property("Tag").toInt();
    if (ListBox1->isVisible()) {
        if (key == Qt::Key_Down) {
            ListBox1->setCurrentRow(0);
            ListBox1->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter without a chosen row takes the first hit, so a search with one result needs no
            // selection.
            if (ListBox1->currentRow() < 0)
                ListBox1->setCurrentRow(0);
            ListBox1DblClick();
            return true;
        }
    }
    // The fields form a ring; disabled ones are passed over.
    int step = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        step = 1;
    else if (key == Qt::Key_Up)
        step = -1;
    if (step == 0)
        return false;
    int next = number;
    for (int i = 0; i < 6; ++i) {
        // Adding 6 keeps the remainder from going negative: from field 1 upwards (1 - 1 - 1 + 6) %
        // 6 + 1 gives 6, and from field 6 downwards 12 % 6 + 1 gives 1. Six steps come back to the
        // start, so with fields 1 to 5 locked the focus stays on the bid.
        next = (next - 1 + step + 6) % 6 + 1;
        if (Edit(next)->isEnabled())
            break;
    }
    Edit(next)->setFocus();
    return true;
}

bool Tf_aannemers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListBox1DblClick();
            return true;
        }
        // Up on the first row, or with no row chosen, leaves the list for the name field; the list
        // stays open. Other keys go on to the list itself.
        if (key == Qt::Key_Up && ListBox1->currentRow() <= 0) {
            Edit(1)->setFocus();
            return true;
        }
        return false;
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return fieldKey(field, static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The focused field is yellow. On leaving, only the background is taken back from the
        // application's palette; the event itself still goes on to the normal handling.
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, event->type() == QEvent::FocusIn
                                             ? QColor(Qt::yellow)
                                             : QPalette().color(QPalette::Base));
        field->setPalette(palette);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tender
