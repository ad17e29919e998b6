/*
 * Lets the user write the description of the open project for the portal, beside project data that
 * is shown read-only. The constructor builds the fields, adapts the editor frame and loads both
 * data and text from the database. Bookmarks put in from the list are at once replaced by their
 * values over the whole text. Storing is possible only after a successful load and closes the
 * window with 1.
 */
#include "requests/u_io_algemeen.h"

#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/LostReply.h"
#include "project/OpenProject.h"
#include "project/ProjectInfoStore.h"
#include "requests/PortalProjectDescription.h"
#include "widgets/MainWindowServices.h"
#include "widgets/uFrameRTFEditor.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace requests {

using Description = PortalProjectDescription;

// Reads the database while constructing, so a failure is reported before the window is shown; the
// window can then still open, with empty fields.
Tf_io_algemeen::Tf_io_algemeen(widgets::MainWindowServices& main, QWidget* parent)
    : RequestEditorWindow(main, parent) {
    setObjectName(QStringLiteral("f_io_algemeen"));
    setWindowTitle(QStringLiteral("algemene projectgegevens op internet plaatsen/wijzigen"));
    Projectopdewebsiteplaatsen1 =
        Opties1->addAction(QStringLiteral("Project op de website plaatsen/aanpassen"), this,
                           [this] { Projectopdewebsiteplaatsen1Click(); });
    Projectopdewebsiteplaatsen1->setToolTip(
        QStringLiteral("project op de website plaatsen/aanpassen"));
    Schermsluiten1 =
        Opties1->addAction(QStringLiteral("Scherm sluiten"), this, [this] { done(2); });
    // Placing closes the window once the description is stored.
    storeBeforeLeaving = [this] {
        Projectopdewebsiteplaatsen1Click();
        return false;
    };
    MainMenu1->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"), this, [this] {
        main_.showHelp(404);
    });

    projectgegevens = new QGroupBox(QStringLiteral("projectgegevens"), this);
    auto* form = new QFormLayout(projectgegevens);
    // Each field is read-only, because this window stores only the description and not the project
    // data.
    const auto field = [&](const QString& label) {
        auto* edit = new QLineEdit(projectgegevens);
        edit->setReadOnly(true);
        form->addRow(label, edit);
        return edit;
    };
    projectnaam = field(QStringLiteral("projectnaam"));
    adres = field(QStringLiteral("adres"));
    plaats = field(QStringLiteral("plaats"));
    aanbestedingstype = field(QStringLiteral("aanbestedingstype"));
    bouwtype = field(QStringLiteral("bouwtype"));
    opdrachtgever = field(QStringLiteral("opdrachtgever"));
    architect = field(QStringLiteral("architect"));
    constructeur = field(QStringLiteral("constructeur"));
    uiterste_offertedatum = field(QStringLiteral("uiterste offertedatum"));
    auto* note = new QLabel(QStringLiteral("deze gegevens zijn afkomstig uit het project "
                                           "informatiescherm en kunnen daar aangepast worden"),
                            projectgegevens);
    note->setWordWrap(true);
    form->addRow(note);
    // Puts the group above the editor. The cast is unchecked, so the window's layout has to remain
    // a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, projectgegevens);

    // The dialog has its own store and close commands.
    for (QToolButton* button : {frame->ToolButton3, frame->ToolButton4, frame->ToolButton5}) {
        frame->setToolButtonVisible(button, false);
        button->setEnabled(false);
    }
    // Sorting goes off before the names are added, so they keep the order in which bookmarkNames
    // gives them.
    frame->bladwijzers->setSortingEnabled(false);
    frame->bladwijzers->clear();
    frame->bladwijzers->addItems(Description::bookmarkNames());
    // Takes away the frame's own reaction to a double-click; otherwise it would run beside
    // bladwijzerInvoegen.
    disconnect(frame->bladwijzers, &QListWidget::itemDoubleClicked, frame, nullptr);
    connect(frame->bladwijzers, &QListWidget::itemDoubleClicked, this,
            [this] { bladwijzerInvoegen(); });

    try {
        const Description::Project p =
            Description::load(main_.database(), main_.session().open_project_keyno,
                              main_.session().login_contractor_keyno);
        projectnaam->setText(p.project_name);
        adres->setText(p.street);
        // Zip code "1234 AB" and city "Utrecht" show as "1234 AB Utrecht".
        plaats->setText(p.zip_code + u' ' + p.city);
        aanbestedingstype->setText(p.tendertype);
        bouwtype->setText(p.buildingtype);
        opdrachtgever->setText(p.client);
        architect->setText(p.architect);
        constructeur->setText(p.constructor);
        // A project without a valid date shows an empty field instead of a formatted one.
        uiterste_offertedatum->setText(
            p.quotation_date.isValid() ? platform::formatShortDate(p.quotation_date) : QString());
        frame->setText(p.memo);
        // Set last, once the description is in the editor. Storing tests it, so that after a
        // failed load an empty or newly typed text cannot replace a description that was never
        // shown.
        loaded_ = true;
    } catch (const platform::DatabaseError& e) {
        main_.informatie(QStringLiteral("de projectgegevens konden niet gelezen worden: ") +
                         QString::fromUtf8(e.what()));
    }
    frame->RTFControl->setFocus();
}

void Tf_io_algemeen::bladwijzerInvoegen() {
    if (!frame->insertChosenBookmark()) {
        main_.informatie(QStringLiteral("U heeft nog geen bladwijzer geselecteerd"));
        return;
    }
    // Has to come before the modified flag is set, as it puts the whole text into the editor anew.
    vervang_bladwijzers();
    // A bookmark put in is a change, as typing is.
    frame->setModified(true);
    frame->RTFControl->setFocus();
}

// Takes the complete text out as RTF, fills the bookmarks and sets the result back, so it is not
// limited to the bookmark just put in.
void Tf_io_algemeen::vervang_bladwijzers() {
    // Stays -1 when there is no such grid; otherwise the grid's current row decides which row the
    // attachment list is made for.
    int row = -1;
    if (const platform::StringGrid* grid = main_.project().get_tempgrid())
        row = grid->currentRow();
    const QString attachments = Description::attachmentList(main_.project().tabgrids, row);
    // The project info and today's date are taken afresh at each call; values filled in earlier
    // are plain text by then and do not follow later changes.
    frame->setText(Description::fill(
        frame->rtf(), Description::values(main_.projectInfo(), QDate::currentDate()), attachments));
}

// Stores the description and closes; each refusal or failure shows a message and returns, leaving
// the window open with the text as it was.
void Tf_io_algemeen::Projectopdewebsiteplaatsen1Click() {
    // Tests the plain text, since RTF holds markup even when nothing was typed. Spaces and line
    // ends alone count as empty.
    if (frame->plainText().trimmed().isEmpty()) {
        main_.informatie(QStringLiteral("U dient een omschrijving van het project op te geven"));
        frame->RTFControl->setFocus();
        return;
    }
    if (!loaded_) {
        main_.informatie(QStringLiteral("de projectgegevens konden niet gelezen worden, de "
                                        "omschrijving kan daarom niet opgeslagen worden"));
        return;
    }
    try {
        // False means that there was no project to store into, which is told apart from a database
        // error.
        if (!Description::store(main_.database(), main_.session().open_project_keyno,
                                main_.session().login_contractor_keyno, frame->rtf())) {
            main_.informatie(QStringLiteral("het project bestaat niet (meer) in de database, de "
                                            "omschrijving is niet opgeslagen"));
            return;
        }
    } catch (const platform::DatabaseError& e) {
        main_.informatie(platform::failureMessage(
            QStringLiteral("de omschrijving kon niet opgeslagen worden: "), e));
        return;
    }
    done(1);
}

} // namespace requests
