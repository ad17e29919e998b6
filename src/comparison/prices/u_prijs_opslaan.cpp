/*
 * Lets the user complete one price and writes it to the price table. The fields start from the
 * price handed to the constructor; saving checks the required ones, copies the fields into a
 * record, looks up the subcontractor id from the quote key and stores the record. The dialog ends
 * with 1 only after a store that raised no database error, and with 2 through the close command. A
 * failed check or store leaves it open with the typed text in place.
 */
#include "comparison/prices/u_prijs_opslaan.h"

#include "comparison/prices/FieldKeys.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/LostReply.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace comparison {

Tf_prijs_opslaan::Tf_prijs_opslaan(widgets::MainWindowServices& services, const StoredPrice& price,
                                   QString quoteKey, QWidget* parent)
    : QDialog(parent), services_(services), price_(price), quoteKey_(std::move(quoteKey)) {
    setWindowTitle(QStringLiteral("Prijs opslaan"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Prijs opslaan"), QStringLiteral("opslaan_menubutton"),
          QStringLiteral("prijs opslaan"), widgets::WindowServices::builtIn(QStringLiteral("save")),
          [this] {
              opslaan_menubuttonClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"),
          widgets::WindowServices::builtIn(QStringLiteral("close")), [this] {
              scherm_sluiten_menubuttonClick();
          }}});
    services_.ProcessMenu(bar.menuBar);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Rows appear on the form in the order of the calls below. A maxLength of 0 means no limit of
    // its own, which leaves Qt's default in force.
    const auto field = [this, form](const QString& label, const QString& text, int maxLength,
                                    bool editable) {
        auto* e = new QLineEdit(text, this);
        e->setReadOnly(!editable);
        // QLineEdit cuts text that is already longer than a new limit. A description of 70
        // characters therefore opens with its first 60, and those 60 are what a save stores.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        form->addRow(label, e);
        return e;
    };
    Edit1 = field(QStringLiteral("code"), price.stabukode, 0, false);
    Edit2 = field(QStringLiteral("activiteit"), price.aktiviteit, 0, false);
    Edit3 = field(QStringLiteral("omschrijving"), price.omschrijving, 60, true);
    Edit4 = field(QStringLiteral("hoeveelheid"), price.hoeveelheid, 15, true);
    Edit5 = field(QStringLiteral("eenheid"), price.eenheid, 7, true);
    Edit6 = field(QStringLiteral("eenheidsprijs €"), price.prijs, 10, true);
    // The predicate judges a character by itself: for 12,50 it is true throughout, while a point
    // or a minus sign gives false.
    for (QLineEdit* e : {Edit4, Edit6})
        fieldkeys::install(
            e, [](const QString&, QChar c) { return (c >= u'0' && c <= u'9') || c == u','; });
    // The date starts at today and the note below starts empty, whatever the given price holds for
    // them; both replace the values of the copied price on saving.
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setCalendarPopup(true);
    form->addRow(QStringLiteral("invoerdatum"), DateTimePicker1);
    Memo1 = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("notitie"), Memo1);
    Memo1->setFocus();
}

void Tf_prijs_opslaan::opslaan_menubuttonClick() {
    // The order here is the order of checking: with both quantity and unit price empty, the
    // message is about the quantity and the focus goes there. Spaces alone count as empty. Code,
    // activity and note are not checked.
    const std::pair<QLineEdit*, const char*> required[] = {
        {Edit3, "U dient een omschrijving op te geven"},
        {Edit4, "U dient een hoeveelheid op te geven"},
        {Edit5, "U dient een eenheid op te geven"},
        {Edit6, "U dient een eenheidsprijs op te geven"}};
    for (const auto& [edit, message] : required)
        if (edit->text().trimmed().isEmpty()) {
            services_.info(QString::fromUtf8(message));
            edit->setFocus();
            return;
        }
    // Starting from a copy of the given price keeps the values that have no field here, and leaves
    // price_ itself unchanged for another attempt.
    StoredPrice p = price_;
    p.stabukode = Edit1->text();
    p.aktiviteit = Edit2->text();
    p.omschrijving = Edit3->text();
    p.hoeveelheid = Edit4->text();
    p.eenheid = Edit5->text();
    p.prijs = Edit6->text();
    p.datum = DateTimePicker1->date();
    p.memo = Memo1->toPlainText();
    // The id lookup stands inside the try and before the store, so a database error in the lookup
    // also ends in the message and nothing is stored with a missing id.
    try {
        PriceTable table(services_.database(), services_.session().login_contractor_id);
        p.oa_id = table.subcontractorIdOfKey(quoteKey_);
        table.store(p);
    } catch (const platform::DatabaseError& e) {
        services_.info(
            platform::failureMessage(QStringLiteral("de prijs kon niet opgeslagen worden: "), e));
        return;
    }
    done(1);
}

} // namespace comparison
