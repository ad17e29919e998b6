/*
 * Shows the request text of one e-mail row, in one dialog to edit it before sending and in another
 * to read it once sent. The text comes from the row's own mail text cell or, when that is empty,
 * from the template named in the row; it is loaded into a document and then has its placeholders
 * filled. Saving writes the filled text back as plain text together with the sent state, so the
 * read-only dialog loads that cell without any filling. The static fill does the same work as the
 * edit window without opening one.
 */
#include "requests/u_aanvraag.h"

#include "core/RichTextCodec.h"
#include "platform/Rtf.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"
#include "requests/RequestText.h"
#include "widgets/KeyText.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace requests {

using namespace project::layout;
using project::RowCodes;

// Walks upward starting at the row itself, so a subcontractor row gives its own name. The result
// is empty when there is no current grid or no subcontractor row is met down to FirstDataRow.
QString subcontractorNameAbove(const project::ProjectGrids& grids, int row) {
    const platform::StringGrid* grid = grids.get_tempgrid();
    if (!grid)
        return {};
    for (int r = row; r >= FirstDataRow; --r)
        if (RowCodes::isSubcontractor(grid->cell(ColCode, r)))
            return grid->cell(ColName, r).trimmed();
    return {};
}

// The fallback shows the converted text, not the raw argument, so a stored text that is not RTF
// still appears in its restored form.
void loadRequestText(QTextDocument& document, const QString& text) {
    const QString editorText = core::regel_naar_rtf(text);
    if (!platform::readRtf(editorText, document))
        document.setPlainText(editorText);
}

void Tf_aanvraag::fill(QTextDocument& document, const project::ProjectGrids& grids, int row,
                       const RequestTemplates& templates, const QHash<QString, QString>& values) {
    const platform::StringGrid& grid = *grids.get_tempgrid();
    QString text = grid.cell(ColMailText, row);
    // The row's own text goes before the template. The name is trimmed because names are stored
    // with leading spaces, while the template is looked up by the bare name.
    if (text.isEmpty())
        text = templates.readRaw(grid.cell(ColName, row).trimmed());
    loadRequestText(document, text);
    // Filling comes after loading, so the values go into the finished document and are not parsed
    // as RTF source.
    RequestText::fillDocument(document, values, RequestText::attachmentListPlain(grids, row));
}

Tf_aanvraag::Tf_aanvraag(project::ProjectGrids& grids, int row, RequestTemplates templates,
                         QHash<QString, QString> values, widgets::MainWindowServices& main,
                         QWidget* parent)
    : QDialog(parent), rij(row), grids_(grids), templates_(std::move(templates)),
      values_(std::move(values)), main_(main) {
    setObjectName(QStringLiteral("f_aanvraag"));
    setWindowTitle(QStringLiteral("onderlegger aanmaken of wijzigen"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Onderlegger opslaan"), QStringLiteral("onderlegger_opslaan"),
          QStringLiteral("onderlegger opslaan"), look.imageAt(45, QStringLiteral("save")),
          [this] {
              Onderleggeropslaan1Click();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(2);
          }}});
    // The items come back in the order of the list above; a command put in between shifts these
    // indexes.
    Onderleggeropslaan1 = bar.items[0];
    Schermsluiten1 = bar.items[1];
    editor = new QTextEdit(this);
    editor->setObjectName(QStringLiteral("editor"));
    layout->addWidget(editor);
    look.drawMenu(*bar.menuBar);
}

void Tf_aanvraag::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing loads the text. Loading it again on a later showing would overwrite
    // what the user has typed.
    if (!activated_)
        FormActivate();
}

void Tf_aanvraag::FormActivate() {
    activated_ = true;
    // Tag is read at the first showing, so the caller has to set it after construction and before
    // the window is shown.
    if (Tag == 1) {
        // Viewing only: nothing can be stored.
        for (QAction* item : findChildren<QAction*>())
            if (item->objectName() == QLatin1String("onderlegger_opslaan") ||
                item == Onderleggeropslaan1)
                item->setVisible(false);
    }
    fill(*editor->document(), grids_, rij, templates_, values_);
    editor->setFocus();
}

// Closes with result 1 after storing, while closing the screen gives 2. A text of blanks alone is
// refused, and the window stays open with the row unchanged.
void Tf_aanvraag::Onderleggeropslaan1Click() {
    const QString text = editor->toPlainText();
    if (text.trimmed().isEmpty()) {
        main_.informatie(QStringLiteral("U heeft nog geen tekst ingevoerd"));
        editor->setFocus();
        return;
    }
    const platform::StringGrid& grid = *grids_.get_tempgrid();
    // The block lives until the method returns, so both cell writes and the refresh happen inside
    // it.
    const project::ProjectGrids::UpdateBlock block(grids_);
    grids_.setCell(ColCode, rij, RowCodes::withState(grid.cell(ColCode, rij), RowCodes::Sent));
    // From now on the cell is not empty, so a later fill takes this text and no longer reads the
    // template.
    grids_.setCell(ColMailText, rij, text);
    main_.refreshGrids();
    done(1);
}

namespace {

// Lets no key change the text; moving, selecting, copying and Tab to the
// next control still work.
class ReadOnlyKeys : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows a key press that would edit the text; any other key returns false
    // and reaches the editor as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            return widgets::keyEditsText(*static_cast<QKeyEvent*>(event),
                                         widgets::TextTarget::Lines);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

Tf_aanvraag_tonen::Tf_aanvraag_tonen(const project::ProjectGrids& grids, int row,
                                     widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("f_aanvraag_tonen"));
    const platform::StringGrid& grid = *grids.get_tempgrid();
    // Both values go into one arg call, so a "%2" inside the request's name is not mistaken for a
    // place marker.
    setWindowTitle(QStringLiteral("verzonden aanvraag \"%1\" naar %2")
                       .arg(grid.cell(ColName, row).trimmed(), subcontractorNameAbove(grids, row)));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("schermsluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(2);
          }}});
    Schermsluiten1 = bar.items[0];
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setUndoRedoEnabled(false);
    // The editor is the filter's parent and deletes it along with itself.
    RichEdit1->installEventFilter(new ReadOnlyKeys(RichEdit1));
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    loadRequestText(*RichEdit1->document(), grid.cell(ColMailText, row));
    layout->addWidget(RichEdit1);
    look.drawMenu(*bar.menuBar);
}

} // namespace requests
