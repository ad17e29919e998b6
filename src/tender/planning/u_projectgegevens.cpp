/*
 * Fills twelve read-only fields with one project's main data, from the database or from a row of
 * the archive list. The constructor makes one field for each entry of kFields, so that table sets
 * the captions and their order. When the window opens, showEvent calls FormActivate, which clears
 * the fields and reads again. Tag, project_sleutel and, for the archive, archief must therefore be
 * set before the window is shown.
 */
#include "tender/planning/u_projectgegevens.h"

#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/StringGrid.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowServices.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tender {

namespace {

struct FieldSource {
    const char* caption;
    const char* column; // of plivtor_projects; nullptr: from cp_data
};

// The order is that of the fields and of the archive list's columns from 1 on. The two entries
// without a column must stay last: FormActivate reads the first ten by column name and fills
// fields 10 and 11 from its second query. The size must match that of the fields array, which the
// constructor fills by the same index.
constexpr std::array<FieldSource, 12> kFields{{
    {"naam", "project_name"},
    {"projectno", "projectno"},
    {"adres", "street"},
    {"postcode", "zip_code"},
    {"plaats", "city"},
    {"bouwtype", "buildingtype"},
    {"aanbestedingstype", "tendertype"},
    {"opdrachtgever", "client"},
    {"architect", "architect"},
    {"constructeur", "constructor"},
    {"datum aanbesteding", nullptr},
    {"calculator", nullptr},
}};

} // namespace

Tf_projectgegevens::Tf_projectgegevens(widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("f_projectgegevens"));
    setWindowTitle(QStringLiteral("Projectgegevens"));
    auto* layout = new QVBoxLayout(this);
    MainMenu1 = new QMenuBar(this);
    Schermsluiten1 =
        MainMenu1->addMenu(QStringLiteral("Opties"))->addAction(QStringLiteral("Scherm sluiten"));
    layout->setMenuBar(MainMenu1);
    auto* toolbar = new QToolBar(this);
    sluiten_menubutton = new QToolButton(toolbar);
    sluiten_menubutton->setObjectName(QStringLiteral("sluiten_menubutton"));
    sluiten_menubutton->setToolTip(QStringLiteral("scherm sluiten"));
    sluiten_menubutton->setIcon(widgets::WindowServices::builtIn(QStringLiteral("close")));
    sluiten_menubutton->setAutoRaise(true);
    toolbar->addWidget(sluiten_menubutton);
    layout->addWidget(toolbar);

    auto* form = new QFormLayout;
    for (size_t i = 0; i < kFields.size(); ++i) {
        auto* field = new QLineEdit(this);
        // Names count from 1 and indexes from 0: fields[0] is "Edit1" and fields[11] is "Edit12".
        field->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        field->setReadOnly(true);
        field->setMinimumWidth(260);
        form->addRow(QString::fromLatin1(kFields[i].caption), field);
        fields[i] = field;
    }
    layout->addLayout(form);

    connect(Schermsluiten1, &QAction::triggered, this, &QDialog::accept);
    connect(sluiten_menubutton, &QToolButton::clicked, this, &QDialog::accept);
    main_.ProcessMenu(MainMenu1);
}

void Tf_projectgegevens::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A restore from the task bar shows what was read when the window opened.
    if (!widgets::opensWindow(*event))
        return;
    FormActivate();
}

void Tf_projectgegevens::FormActivate() {
    // Done before any of the early returns below, so that a project that is not found shows empty
    // fields and not the data of the one shown before.
    for (QLineEdit* field : fields)
        field->clear();
    if (Tag == 1) {
        if (!archief)
            return;
        for (int row = 0; row < archief->rowCount(); ++row) {
            if (archief->cell(0, row) != project_sleutel)
                continue;
            // Column 0 holds the key, so field i takes column i + 1: column 1 goes under "naam",
            // column 12 under "calculator". The texts are shown as the list holds them, the date
            // included. The first row with the key is used.
            for (int i = 0; i < 12; ++i)
                fields[static_cast<size_t>(i)]->setText(archief->cell(i + 1, row));
            return;
        }
        return;
    }

    const core::Session& session = main_.session();
    platform::Query project(main_.database());
    // The contractor's key is part of the condition, so a project key that belongs to another
    // contractor finds no row. In that case the first ten fields stay empty and the planning is
    // still looked up.
    project << QStringLiteral("select * from `plivtor_projects` where `project_keyno`=") +
                   platform::Database::quote(project_sleutel) +
                   QStringLiteral(" and `contractor_keyno`=") +
                   platform::Database::quote(session.login_contractor_keyno);
    project.open();
    if (!project.isEmpty())
        for (size_t i = 0; i < 10; ++i)
            fields[i]->setText(project.field(QString::fromLatin1(kFields[i].column)));

    platform::Query planning(main_.database());
    // This table is searched by login_contractor_id, the one above by login_contractor_keyno; the
    // two session values are not interchangeable.
    planning << QStringLiteral("select `datum_aanbesteding`, `calculator` from `cp_data` where "
                               "`aannemer_id`=") +
                    platform::Database::quote(session.login_contractor_id) +
                    QStringLiteral(" and `project_keyveld`=") +
                    platform::Database::quote(project_sleutel);
    planning.open();
    if (planning.isEmpty())
        return;
    // A row without a tender date shows an empty field, not a date's
    // separators.
    fields[10]->setText(
        platform::formatShortDate(planning.dateField(QStringLiteral("datum_aanbesteding"))));
    fields[11]->setText(planning.field(QStringLiteral("calculator")));
}

} // namespace tender
