/*
 * Edits one memo as rich text and writes it to one of three places, chosen by Tag. The caller sets
 * Tag and the matching target fields, loads the text with loadMemo and shows the dialog. The
 * document's modified flag carries the state: loading and entering clear it, and done reads it to
 * decide whether a question is due. Entering writes the memo first and then closes through the
 * same done.
 */
#include "comparison/sheet/u_mirror_memo.h"

#include "comparison/sheet/ComparisonSheet.h"
#include "core/RichTextCodec.h"
#include "platform/Dialogs.h"
#include "platform/Rtf.h"
#include "platform/StringGrid.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "widgets/FormatListChoice.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace comparison {

Tf_mirror_memo::Tf_mirror_memo(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    auto* layout = new QVBoxLayout(this);
    const auto icon = [](const char* name) {
        return widgets::WindowServices::builtIn(QString::fromLatin1(name));
    };
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("invoeren_menubutton"),
          QStringLiteral("memo invoeren"), icon("save"),
          [this] {
              invoerenClick();
          }},
         {QStringLiteral("Leegmaken"), QStringLiteral("leegmaken_menubutton"),
          QStringLiteral("leegmaken"), icon("new"),
          [this] {
              leegmakenClick();
          }},
         {QStringLiteral("&Sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("sluiten"), icon("close"), [this] {
              sluitenClick();
          }}});
    // The buttons are taken by position, so these indexes must follow the order of the commands
    // listed above.
    invoeren_menubutton = bar.buttons.value(0);
    leegmaken_menubutton = bar.buttons.value(1);
    scherm_sluiten_menubutton = bar.buttons.value(2);
    RichEdit2 = new QTextEdit(this);
    RichEdit2->setAcceptRichText(true);
    // Makes one checkable style action. `apply` sets a single property on an empty format, and
    // merging that format leaves the other properties of the text alone: making a word bold keeps
    // its italics.
    const auto style = [this](const char* hint, const char* iconName, auto apply) {
        QAction* a = new QAction(widgets::WindowServices::builtIn(QString::fromLatin1(iconName)),
                                 QString::fromUtf8(hint), this);
        a->setCheckable(true);
        // triggered answers to the user's choice and not to setChecked, so code that sets the
        // check mark does not restyle the text.
        connect(a, &QAction::triggered, this, [this, apply](bool on) {
            QTextCharFormat f;
            apply(f, on);
            RichEdit2->mergeCurrentCharFormat(f);
        });
        return a;
    };
    bold_menubutton = style("vet", "bold", [](QTextCharFormat& f, bool on) {
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    });
    italic_menubutton =
        style("cursief", "italic", [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    underline_menubutton = style("onderstrepen", "underline",
                                 [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
    opsomming_menubutton = new QAction(widgets::WindowServices::builtIn(QStringLiteral("bullets")),
                                       QStringLiteral("opsommingstekens"), this);
    opsomming_menubutton->setCheckable(true);
    connect(opsomming_menubutton, &QAction::triggered, this,
            [this](bool on) { opsommingClick(on); });
    bar.toolBar->addActions(
        {bold_menubutton, italic_menubutton, underline_menubutton, opsomming_menubutton});
    font_combobox = new QFontComboBox(this);
    font_combobox->setEditable(false);
    size_combobox = new QComboBox(this);
    for (int size : {8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 30, 36, 48, 72})
        size_combobox->addItem(QString::number(size));
    bar.toolBar->addWidget(font_combobox);
    bar.toolBar->addWidget(size_combobox);
    // currentFontChanged also fires when code changes the font, as FormActivate can, while
    // textActivated for the size below fires on a choice by the user alone.
    connect(font_combobox, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        RichEdit2->mergeCurrentCharFormat(f);
    });
    connect(size_combobox, &QComboBox::textActivated, this, [this](const QString& size) {
        QTextCharFormat f;
        f.setFontPointSize(size.toDouble());
        RichEdit2->mergeCurrentCharFormat(f);
    });
    widgets::giveKeysBackAfterChoice(*font_combobox, *RichEdit2);
    widgets::giveKeysBackAfterChoice(*size_combobox, *RichEdit2);
    QMenu* format = bar.menuBar->addMenu(QStringLiteral("&Tekstopmaak"));
    format->addActions(
        {bold_menubutton, italic_menubutton, underline_menubutton, opsomming_menubutton});
    format->addSeparator();
    format->addAction(QStringLiteral("&Knippen"), RichEdit2, &QTextEdit::cut);
    format->addAction(QStringLiteral("&Kopiëren"), RichEdit2, &QTextEdit::copy);
    format->addAction(QStringLiteral("&Plakken"), RichEdit2, &QTextEdit::paste);
    format->addAction(QStringLiteral("&Herstellen"), RichEdit2, &QTextEdit::undo);
    bar.menuBar->addAction(QStringLiteral("Help"), this, [this] { services_.showHelp(508); });
    layout->addWidget(RichEdit2);
    resize(520, 360);
}

void Tf_mirror_memo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!widgets::opensWindow(*event))
        return;
    FormActivate();
}

void Tf_mirror_memo::FormActivate() {
    const int arial = font_combobox->findText(QStringLiteral("Arial"));
    // findText gives -1 when the entry is missing. The first entry then takes its place, so that
    // the box does not end up without a choice.
    font_combobox->setCurrentIndex(arial >= 0 ? arial : 0);
    const int ten = size_combobox->findText(QStringLiteral("10"));
    size_combobox->setCurrentIndex(ten >= 0 ? ten : 0);
    // Only an empty memo gets the default font, as a loaded one brings its own formatting.
    if (RichEdit2->document()->isEmpty()) {
        QFont font(QStringLiteral("Arial"), 10);
        RichEdit2->document()->setDefaultFont(font);
        RichEdit2->setCurrentFont(font);
    }
}

void Tf_mirror_memo::opsommingClick(bool on) {
    QTextCursor cursor = RichEdit2->textCursor();
    // The edit block makes the whole change one undo step, however many paragraphs it touches.
    cursor.beginEditBlock();
    if (on) {
        cursor.createList(QTextListFormat::ListDisc);
    } else if (cursor.currentList()) {
        // Every paragraph of the selection leaves the list.
        QTextCursor c(RichEdit2->document());
        // A second cursor walks the paragraphs, so that the selection in `cursor` stays as the
        // measure of where to stop.
        c.setPosition(cursor.selectionStart());
        for (;;) {
            if (QTextList* l = c.block().textList()) {
                l->remove(c.block());
                // The indent goes back to 0 together with the bullet, so that the paragraph starts
                // at the left margin again.
                QTextBlockFormat f = c.blockFormat();
                f.setIndent(0);
                c.setBlockFormat(f);
            }
            // Stops at the paragraph that reaches past the selection. A paragraph at 0 with length
            // 6 ends the loop for a selection up to 5 (6 > 5), but with a selection up to 6 the
            // next paragraph is handled too. Without a selection just the caret's paragraph is
            // done. A failing movePosition ends the loop at the last paragraph.
            if (c.block().position() + c.block().length() > cursor.selectionEnd() ||
                !c.movePosition(QTextCursor::NextBlock))
                break;
        }
    }
    cursor.endEditBlock();
}

void Tf_mirror_memo::loadMemo(const QString& stored) {
    RichEdit2->clear();
    QTextDocument* doc = RichEdit2->document();
    // A stored memo that cannot be read as rich text is shown as plain text, so its content still
    // appears.
    if (!stored.isEmpty() && !platform::readRtf(core::tekst_naar_rtf(stored), *doc))
        RichEdit2->setPlainText(stored);
    // Filling the document may count as a change. Clearing the flag keeps done from asking about a
    // memo the user has not touched.
    doc->setModified(false);
}

void Tf_mirror_memo::done(int result) {
    // "Invoeren" writes the memo before it closes with 1.
    if (widgets::mayCloseWith(result, RichEdit2->document()->isModified(),
                              [this] { invoerenClick(); }))
        QDialog::done(result);
}

QString Tf_mirror_memo::storedMemo() const {
    return core::rtf_naar_regel(platform::writeRtf(*RichEdit2->document()));
}

void Tf_mirror_memo::invoerenClick() {
    const QString plain = RichEdit2->toPlainText();
    if (Tag == 0 || Tag == 2) {
        // For Tag 0 and 2 a memo of nothing but spaces or line breaks is stored as empty. The
        // branch for Tag 1 tests the untrimmed text and so keeps such a memo.
        const QString value = plain.trimmed().isEmpty() ? QString() : storedMemo();
        // With no target grid nothing is written, but the dialog still closes with 1.
        if (targetGrid) {
            if (Tag == 0)
                targetGrid->setCell(memo_kolom, sheet::RowMemo, value);
            else
                targetGrid->setCell(28, targetGrid->currentRow(), value);
        }
    } else if (memo_rij >= 0) {
        services_.project().tabgrids.setCell(project::layout::ColMemo, memo_rij,
                                             plain.isEmpty() ? QString() : storedMemo());
        services_.refreshGrids();
    }
    // The flag must be cleared before done(1), because done looks at it and would otherwise see
    // the memo just written as unsaved.
    RichEdit2->document()->setModified(false);
    done(1);
}

void Tf_mirror_memo::leegmakenClick() {
    widgets::emptyAsAChange(*RichEdit2);
}

} // namespace comparison
