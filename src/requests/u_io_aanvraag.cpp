/*
 * Builds the window in which a request for one row of the project grid is written and placed on
 * the portal. The first showing fills contact and date from the project and looks up whether the
 * request is already placed; a template or a request read back from the portal then supplies the
 * text. Placing validates, builds a Request from widgets and grids, stores it through
 * PortalPlacing and closes the window. row_ ties these steps to the activity, and fieldsAsOpened_
 * is the baseline against which unsaved field changes are measured. The template lists must be set
 * before the first showing, since that disables an empty choice box.
 */
#include "requests/u_io_aanvraag.h"

#include "core/Session.h"
#include "platform/Database.h"
#include "platform/LostReply.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectInfoStore.h"
#include "requests/PortalPlacing.h"
#include "widgets/DateField.h"
#include "widgets/FieldNavigation.h"
#include "widgets/MainWindowServices.h"
#include "widgets/uFrameRTFEditor.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace requests {

using namespace project::layout;

// Skips the first entry of the list: three entries give two choices, and a list of one or none
// leaves the box empty. Qt selects the first item added to an empty box, so the index is put back
// to -1 to show that nothing is chosen.
void fillTemplateChoice(QComboBox* box, const QStringList& list) {
    box->clear();
    for (qsizetype i = 1; i < list.size(); ++i)
        box->addItem(list[i]);
    box->setCurrentIndex(-1);
}

Tf_io_aanvraag::Tf_io_aanvraag(widgets::MainWindowServices& main, int row, QWidget* parent)
    : RequestEditorWindow(main, parent), row_(row) {
    setObjectName(QStringLiteral("f_io_aanvraag"));
    setWindowTitle(QStringLiteral("aanvraag"));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // The cast relies on the base class having installed a QVBoxLayout. The toolbar goes in at 0
    // and the fields later at 1, so both end up above what the base class put there.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, ToolBar1);
    // Adds one command to a menu and, when it has a hint, to the toolbar as well; both show the
    // same QAction, so disabling it disables both.
    const auto command = [this](QMenu* menu, const QString& caption, const QString& hint,
                                auto run) {
        QAction* action = menu->addAction(caption, this, run);
        action->setToolTip(hint);
        if (!hint.isEmpty())
            ToolBar1->addAction(action);
        return action;
    };
    Offerteaanvraagopwebsiteplaatsen1 =
        command(Opties1, QStringLiteral("Offerteaanvraag op website plaatsen"),
                QStringLiteral("offereaanvraag op website plaatsen"),
                [this] { Offerteaanvraagopwebsiteplaatsen1Click(); });
    Offerteinlezenvanafwebsite1 = command(Opties1, QStringLiteral("Offerte inlezen vanaf website"),
                                          QStringLiteral("offerte inlezen vanaf website"),
                                          [this] { Offerteinlezenvanafwebsite1Click(); });
    // Closes with 2, where a successful placing closes with 1, so the caller can tell the two
    // apart.
    Schermsluiten1 = command(Opties1, QStringLiteral("Scherm sluiten"),
                             QStringLiteral("scherm sluiten"), [this] { done(2); });
    // Placing closes the window once the request is on the portal.
    storeBeforeLeaving = [this] {
        Offerteaanvraagopwebsiteplaatsen1Click();
        // False also after a successful placing, because done(1) has closed the window by then.
        return false;
    };
    QMenu* diversen = MainMenu1->addMenu(QStringLiteral("Diversen"));
    Aanvraagleegmaken1 =
        command(diversen, QStringLiteral("Aanvraag leegmaken"),
                QStringLiteral("aanvraag leegmaken"), [this] { Aanvraagleegmaken1Click(); });

    gbRTF->setTitle(QStringLiteral("omschrijving aanvraag"));
    auto* fields = new QGroupBox(this);
    auto* form = new QFormLayout(fields);
    Edit1 = new QLineEdit(fields);
    Edit2 = new QLineEdit(fields);
    Edit3 = new QLineEdit(fields);
    DateTimePicker1 = new widgets::DateField(fields);
    form->addRow(QStringLiteral("contactpersoon"), Edit1);
    form->addRow(QStringLiteral("telefoon"), Edit2);
    form->addRow(QStringLiteral("e-mail adres"), Edit3);
    form->addRow(QStringLiteral("offertedatum"), DateTimePicker1);
    Label1 = new QLabel(QStringLiteral("met bladwijzer [bijlagen]"), fields);
    Label2 = new QLabel(QStringLiteral("zonder bladwijzer [bijlagen]"), fields);
    ComboBox1 = new QComboBox(fields);
    ComboBox2 = new QComboBox(fields);
    form->addRow(Label1, ComboBox1);
    form->addRow(Label2, ComboBox2);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, fields);
    new widgets::FieldNavigation({Edit1, Edit2, Edit3, DateTimePicker1}, this);
    // activated fires when the user picks an entry, not when code sets the index. The two handlers
    // can therefore clear each other's box without a chain of calls, and picking the same template
    // again reloads it.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });

    // The window has its own store and close commands.
    for (QToolButton* button : {frame->ToolButton3, frame->ToolButton4, frame->ToolButton5}) {
        frame->setToolButtonVisible(button, false);
        button->setEnabled(false);
    }
    // Removes each connection from this signal to the frame; otherwise the frame's own handler
    // would run on a double click beside bladwijzerInvoegen.
    disconnect(frame->bladwijzers, &QListWidget::itemDoubleClicked, frame, nullptr);
    connect(frame->bladwijzers, &QListWidget::itemDoubleClicked, this,
            [this] { bladwijzerInvoegen(); });
    main_.ProcessMenu(MainMenu1);
}

// Call this before the window is first shown: FormActivate disables a box without entries, and
// nothing here enables it again.
void Tf_io_aanvraag::setTemplateLists(const QStringList& withAttachments,
                                      const QStringList& without) {
    fillTemplateChoice(ComboBox1, withAttachments);
    fillTemplateChoice(ComboBox2, without);
}

// A name that is not in the list gives index -1: no template is loaded, but the other box is still
// cleared. The change handler is called directly because setting the index from code does not emit
// activated.
void Tf_io_aanvraag::chooseTemplateWith(const QString& name) {
    ComboBox1->setCurrentIndex(ComboBox1->findText(name));
    ComboBox1Change();
}

void Tf_io_aanvraag::chooseTemplateWithout(const QString& name) {
    ComboBox2->setCurrentIndex(ComboBox2->findText(name));
    ComboBox2Change();
}

void Tf_io_aanvraag::showEvent(QShowEvent* event) {
    RequestEditorWindow::showEvent(event);
    FormActivate();
}

// The base class answers for its own part, and the comparison with the opening values adds the
// fields beside the text.
bool Tf_io_aanvraag::hasUnsavedWork() const {
    return RequestEditorWindow::hasUnsavedWork() || fieldsAsOpened_.changedIn(*this);
}

// Reads the activity's id from the first grid at each call. row_ is a plain index, so the rows
// must not shift while the window is open, or the portal calls would concern another activity.
QString Tf_io_aanvraag::aktId() const {
    return main_.project().tabgrids.first().cell(ColGroup, row_);
}

void Tf_io_aanvraag::FormActivate() {
    // A window can be shown more than once; without this guard a second showing would overwrite
    // what the user typed.
    if (activated_)
        return;
    activated_ = true;
    const project::ProjectInfo info = main_.projectInfo();
    Edit1->setText(info.contact_name);
    Edit2->setText(info.contact_telephone);
    Edit3->setText(info.contact_email);
    DateTimePicker1->setDate(info.quotation_date.isValid() ? info.quotation_date
                                                           : QDate::currentDate());
    // With the name Dakwerk, the title of a placed request reads: aanvraag voor "Dakwerk" (al op
    // website geplaatst).
    const QString description =
        u'"' + main_.project().tabgrids.first().cell(ColName, row_).trimmed() + u'"';
    // A failed lookup counts as not placed: the user is told, reading back stays disabled, and the
    // window can still be used to write a request.
    bool placed = false;
    try {
        placed = PortalPlacing::isPlaced(main_.database(), main_.session().open_project_keyno,
                                         main_.session().login_contractor_keyno, aktId());
    } catch (const platform::DatabaseError& e) {
        main_.informatie(QStringLiteral("de website kon niet gelezen worden: ") +
                         QString::fromUtf8(e.what()));
    }
    Offerteinlezenvanafwebsite1->setEnabled(placed);
    setWindowTitle(QStringLiteral("aanvraag voor ") + description +
                   (placed ? QStringLiteral(" (al op website geplaatst)") : QString()));
    // Combined with the present state, so a box that was disabled earlier is not enabled here
    // because it has entries.
    ComboBox1->setEnabled(ComboBox1->isEnabled() && ComboBox1->count() > 0);
    ComboBox2->setEnabled(ComboBox2->isEnabled() && ComboBox2->count() > 0);
    Edit1->setFocus();
    // The fields beside the text, as filled from the project: a contact typed
    // over, a date typed, picked or stepped and a template chosen are work
    // to ask about. The text counts by its own changes.
    fieldsAsOpened_.watchOnly({Edit1, Edit2, Edit3, DateTimePicker1, ComboBox1, ComboBox2});
    // Comes after the filling; a baseline taken earlier would make the project's own values count
    // as changes.
    fieldsAsOpened_.remember(*this);
}

// One template at a time: choosing here clears the other box. With index -1 nothing is loaded and
// the text stays.
void Tf_io_aanvraag::ComboBox1Change() {
    ComboBox2->setCurrentIndex(-1);
    if (ComboBox1->currentIndex() >= 0)
        loadTemplate(ComboBox1->currentText());
}

void Tf_io_aanvraag::ComboBox2Change() {
    ComboBox1->setCurrentIndex(-1);
    if (ComboBox2->currentIndex() >= 0)
        loadTemplate(ComboBox2->currentText());
}

// Replaces the whole text with the filled template. If the template fails, the exception comes
// before setText is reached, so the old text remains while the box keeps the new choice.
void Tf_io_aanvraag::loadTemplate(const QString& name) {
    try {
        frame->setText(PortalPlacing::templateText(main_.project().tabgrids, row_, templates_, name,
                                                   main_.projectInfo(), QDate::currentDate()));
    } catch (const TemplateError& e) {
        main_.informatie(e.message());
    }
}

// Takes the complete text, fills in its bookmarks and puts it back. The values and the attachment
// list are worked out anew on each call, so they follow the project as it is now.
void Tf_io_aanvraag::vervang_bladwijzers() {
    const project::ProjectGrids& grids = main_.project().tabgrids;
    frame->setText(PortalPlacing::fillRtf(
        frame->rtf(), PortalPlacing::values(grids, row_, main_.projectInfo(), QDate::currentDate()),
        PortalPlacing::attachmentListRtf(grids, row_)));
}

void Tf_io_aanvraag::bladwijzerInvoegen() {
    if (!frame->insertChosenBookmark()) {
        main_.informatie(QStringLiteral("U heeft nog geen bladwijzer geselecteerd"));
        return;
    }
    // Done before the modified flag is set, so replacing the text cannot undo that flag.
    vervang_bladwijzers();
    // A bookmark put in is a change, as typing is.
    frame->setModified(true);
    frame->RTFControl->setFocus();
}

// Runs in a fixed order: commit the date, check, build the request, store, close. Each failure
// returns early and leaves the window open with its text, so the user can try again.
void Tf_io_aanvraag::Offerteaanvraagopwebsiteplaatsen1Click() {
    // The date typed last counts, also when the keyboard is still in its
    // field; one that does not exist has been told, and is typed again.
    if (!DateTimePicker1->commitTyped()) {
        DateTimePicker1->setFocus();
        return;
    }
    const project::ProjectGrids& grids = main_.project().tabgrids;
    const QString refusal =
        PortalPlacing::refusal(frame->plainText(), grids.first().cell(ColWpCode, row_));
    if (!refusal.isEmpty()) {
        main_.informatie(refusal);
        // The focus moves to the text when that is what is missing; after another refusal it stays
        // where it was.
        if (frame->plainText().trimmed().isEmpty())
            frame->RTFControl->setFocus();
        return;
    }
    // Must follow commitTyped, or a date still being typed would be missing from the request.
    const PortalPlacing::Request request =
        PortalPlacing::request(grids, row_, frame->rtf(), DateTimePicker1->date(), Edit1->text(),
                               Edit2->text(), Edit3->text());
    try {
        // Two kinds of failure are told apart: false means the project is no longer in the
        // database, an exception means that the database call itself failed.
        if (!PortalPlacing::place(main_.database(), main_.session().open_project_keyno,
                                  main_.session().login_contractor_keyno, aktId(), request)) {
            main_.informatie(QStringLiteral("het project bestaat niet (meer) in de database, de "
                                            "aanvraag is niet geplaatst"));
            return;
        }
    } catch (const platform::DatabaseError& e) {
        main_.informatie(platform::failureMessage(
            QStringLiteral("de aanvraag kon niet op de website geplaatst worden: "), e));
        return;
    }
    done(1);
}

// Overwrites contact, date and text with the placed request, then compares its attachments with
// those the project has now.
void Tf_io_aanvraag::Offerteinlezenvanafwebsite1Click() {
    std::optional<PortalPlacing::Request> placed;
    try {
        placed = PortalPlacing::read(main_.database(), main_.session().open_project_keyno,
                                     main_.session().login_contractor_keyno, aktId());
    } catch (const platform::DatabaseError& e) {
        main_.informatie(QStringLiteral("de website kon niet gelezen worden: ") +
                         QString::fromUtf8(e.what()));
        return;
    }
    // Possible although the command was enabled, because that rests on the lookup made when the
    // window first opened.
    if (!placed) {
        main_.informatie(QStringLiteral("deze aanvraag staat niet (meer) op de website"));
        return;
    }
    Edit1->setText(placed->contactName);
    Edit2->setText(placed->contactPhone);
    Edit3->setText(placed->contactEmail);
    // A placed request without a valid date leaves the date in the window as it is.
    if (placed->quotationDate.isValid())
        DateTimePicker1->setDate(placed->quotationDate);
    frame->setText(placed->rtf);
    if (PortalPlacing::documents(main_.project().tabgrids, row_) == placed->documents) {
        // The window shows what the portal holds: nothing to ask about.
        fieldsAsOpened_.remember(*this);
        return;
    }
    main_.informatie(QStringLiteral("de bijlagen op de sever wijken af van de bijlagen zoals die "
                                    "nu aanwezig zijn in het project voor deze aktiviteit\n\r"
                                    "de aanvraag moet opnieuw opgesteld worden"));
    // The placed text belongs to other attachments, so it is not kept: a template chosen in
    // ComboBox1 is filled again from the present project, and without one the text is emptied.
    // Contact and date keep the values read, and as the baseline is not renewed, any difference
    // from the opening values counts as unsaved work.
    if (ComboBox1->currentIndex() >= 0)
        loadTemplate(ComboBox1->currentText());
    else
        frame->setText(QString());
}

// Contact and date stay. Resetting the index from code does not emit activated, so no template is
// loaded into the emptied text.
void Tf_io_aanvraag::Aanvraagleegmaken1Click() {
    frame->RTFControl->clear();
    ComboBox1->setCurrentIndex(-1);
}

} // namespace requests
