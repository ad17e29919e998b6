/*
 * Edits one planning date: a description, a date and a rich text with its own formatting toolbar.
 * Buttons and text follow each other both ways: a button's handler merges a format into RichEdit2,
 * and a moved cursor or selection sets the buttons and lists from the format found there. Tag, the
 * date and the planning text have to be set before the dialog is shown, because showEvent arranges
 * the fields by Tag and remembers the date it finds as the unchanged one. Closing runs through
 * done, which asks about unsaved work; "Invoeren" reaches result 1 after its checks.
 */
#include "app/u_planningsdatum_invoer.h"

#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Rtf.h"
#include "project/PlanningData.h"
#include "widgets/UnsavedWork.h"
#include "widgets/uFrameRTFEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace app {

namespace {

// Built once, on first use. RichEdit2SelectionChange looks sizes up by their exact text, so an
// entry must be written the way sizeText writes it.
const QStringList& fontSizes() {
    static const QStringList sizes = {
        QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"),
        QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"),
        QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"), QStringLiteral("30"),
        QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72"),
    };
    return sizes;
}

// Rounds to the nearest half point and writes no trailing zeros: 10.26 doubles to 20.52, rounds to
// 21 and gives "10.5", while 10.0 gives "10", as the size list spells it.
QString sizeText(double points) {
    return QString::number(std::round(points * 2) / 2.0, 'g', 6);
}

QFont arial10() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    return font;
}

// Bullets indent their paragraph by 10 points, as the editor frame does.
constexpr int kBulletIndentTwips = 200;

} // namespace

Tf_planningsdatum_invoer::Tf_planningsdatum_invoer(widgets::WindowServices services,
                                                   QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("f_planningsdatum_invoer"));
    setWindowTitle(QStringLiteral("gegevens planningsdatum"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);

    MainMenu1 = new QMenuBar(this);
    QMenu* datum = MainMenu1->addMenu(QStringLiteral("&Datum"));
    Invoeren1 = datum->addAction(QStringLiteral("Invoeren"));
    Sluiten1 = datum->addAction(QStringLiteral("&Sluiten"));
    QMenu* opmaak = MainMenu1->addMenu(QStringLiteral("&Tekstopmaak"));
    Vet1 = opmaak->addAction(QStringLiteral("&Vet"));
    Cursief1 = opmaak->addAction(QStringLiteral("&Cursief"));
    Onderstrepen1 = opmaak->addAction(QStringLiteral("&Onderstrepen"));
    Opsommingstekens1 = opmaak->addAction(QStringLiteral("&Opsommingstekens"));
    opmaak->addSeparator();
    Knippen1 = opmaak->addAction(QStringLiteral("&Knippen"));
    Kopieren1 = opmaak->addAction(QStringLiteral("&Kopiëren"));
    Plakken1 = opmaak->addAction(QStringLiteral("&Plakken"));
    opmaak->addSeparator();
    Herstellen1 = opmaak->addAction(QStringLiteral("&Herstellen"));
    layout->setMenuBar(MainMenu1);

    auto* toolbar = new QToolBar(this);
    toolbar->setIconSize(QSize(16, 16));
    // Makes one toolbar button, owned by the toolbar. A checkable button keeps its own on or off
    // state, which the format handlers read with isChecked.
    const auto button = [toolbar](const char* name, const QString& hint, const QString& icon,
                                  bool checkable) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(widgets::WindowServices::builtIn(icon));
        b->setCheckable(checkable);
        b->setAutoRaise(true);
        toolbar->addWidget(b);
        return b;
    };
    invoeren_menubutton = button("invoeren_menubutton", QStringLiteral("planningsdatum invoeren"),
                                 QStringLiteral("save"), false);
    scherm_sluiten_menubutton = button("scherm_sluiten_menubutton", QStringLiteral("sluiten"),
                                       QStringLiteral("close"), false);
    toolbar->addSeparator();
    font_combobox = new QComboBox(toolbar);
    font_combobox->setObjectName(QStringLiteral("font_combobox"));
    font_combobox->setMinimumWidth(160);
    toolbar->addWidget(font_combobox);
    size_combobox = new QComboBox(toolbar);
    size_combobox->setObjectName(QStringLiteral("size_combobox"));
    size_combobox->addItems(fontSizes());
    toolbar->addWidget(size_combobox);
    toolbar->addSeparator();
    bold_menubutton =
        button("bold_menubutton", QStringLiteral("vet"), QStringLiteral("bold"), true);
    italic_menubutton =
        button("italic_menubutton", QStringLiteral("cusrief"), QStringLiteral("italic"), true);
    underline_menubutton = button("underline_menubutton", QStringLiteral("onderstrepen"),
                                  QStringLiteral("underline"), true);
    opsomming_menubutton = button("opsomming_menubutton", QStringLiteral("opsommingstekens"),
                                  QStringLiteral("bullets"), true);
    layout->addWidget(toolbar);

    auto* fields = new QGridLayout;
    omschrijving = new QLabel(QStringLiteral("omschrijving"), this);
    omschrijving->setObjectName(QStringLiteral("omschrijving"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed description to the
    // list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(
        {QStringLiteral("uiterste datum vragen indienen"), QStringLiteral("aanwijzing")});
    // Filling an empty combo box selects its first entry. Taking that choice and its text away
    // lets a new date start without a description.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->hide();
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    datumlabel = new QLabel(QStringLiteral("datum"), this);
    datumlabel->setObjectName(QStringLiteral("datumlabel"));
    DateTimePicker1 = new widgets::DateField(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    fields->addWidget(omschrijving, 0, 0);
    fields->addWidget(ComboBox1, 0, 1);
    // Label1 shares this cell with ComboBox1; FormActivate shows one of the two, depending on Tag.
    fields->addWidget(Label1, 0, 1);
    fields->addWidget(datumlabel, 1, 0);
    fields->addWidget(DateTimePicker1, 1, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);

    RichEdit2 = new QTextEdit(this);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setAcceptRichText(true);
    RichEdit2->setMinimumSize(460, 220);
    // The filter sees the keys before the text field does, which lets it take the style shortcuts
    // without a letter being typed.
    RichEdit2->installEventFilter(this);
    layout->addWidget(RichEdit2, 1);

    // Edit3 stays hidden and mirrors the description, whether typed or chosen; the checks and the
    // caller read it there. Connected after the box was filled, so the entry selected for a moment
    // above does not reach it.
    connect(ComboBox1, &QComboBox::currentTextChanged, Edit3, &QLineEdit::setText);
    connect(invoeren_menubutton, &QToolButton::clicked, this,
            &Tf_planningsdatum_invoer::invoeren_menubuttonClick);
    connect(Invoeren1, &QAction::triggered, this,
            &Tf_planningsdatum_invoer::invoeren_menubuttonClick);
    connect(scherm_sluiten_menubutton, &QToolButton::clicked, this,
            &Tf_planningsdatum_invoer::scherm_sluiten_menubuttonClick);
    connect(Sluiten1, &QAction::triggered, this,
            &Tf_planningsdatum_invoer::scherm_sluiten_menubuttonClick);
    // A checkable button has already switched when clicked arrives, so the handlers read the new
    // state and not the old one.
    connect(bold_menubutton, &QToolButton::clicked, this,
            &Tf_planningsdatum_invoer::bold_menubuttonClick);
    connect(italic_menubutton, &QToolButton::clicked, this,
            &Tf_planningsdatum_invoer::italic_menubuttonClick);
    connect(underline_menubutton, &QToolButton::clicked, this,
            &Tf_planningsdatum_invoer::underline_menubuttonClick);
    connect(opsomming_menubutton, &QToolButton::clicked, this,
            &Tf_planningsdatum_invoer::opsomming_menubuttonClick);
    // The menu items switch their button and do what it does.
    const auto viaButton = [this](QAction* item, QToolButton* b,
                                  void (Tf_planningsdatum_invoer::*click)()) {
        // The menu item has no state of its own, so the button is switched by hand first.
        // setChecked sends no clicked signal, so the handler runs once.
        connect(item, &QAction::triggered, this, [this, b, click] {
            b->setChecked(!b->isChecked());
            (this->*click)();
        });
    };
    viaButton(Vet1, bold_menubutton, &Tf_planningsdatum_invoer::bold_menubuttonClick);
    viaButton(Cursief1, italic_menubutton, &Tf_planningsdatum_invoer::italic_menubuttonClick);
    viaButton(Onderstrepen1, underline_menubutton,
              &Tf_planningsdatum_invoer::underline_menubuttonClick);
    viaButton(Opsommingstekens1, opsomming_menubutton,
              &Tf_planningsdatum_invoer::opsomming_menubuttonClick);
    connect(Knippen1, &QAction::triggered, RichEdit2, &QTextEdit::cut);
    connect(Kopieren1, &QAction::triggered, RichEdit2, &QTextEdit::copy);
    connect(Plakken1, &QAction::triggered, RichEdit2, &QTextEdit::paste);
    connect(Herstellen1, &QAction::triggered, RichEdit2, &QTextEdit::undo);
    // Only what the user chooses formats the text; filling the lists does not.
    connect(font_combobox, &QComboBox::activated, this,
            &Tf_planningsdatum_invoer::font_comboboxChange);
    connect(size_combobox, &QComboBox::activated, this,
            &Tf_planningsdatum_invoer::size_comboboxChange);
    // Both signals are needed: the first follows the cursor as it moves through the text, the
    // second a selection that changes.
    connect(RichEdit2, &QTextEdit::cursorPositionChanged, this,
            &Tf_planningsdatum_invoer::RichEdit2SelectionChange);
    connect(RichEdit2, &QTextEdit::selectionChanged, this,
            &Tf_planningsdatum_invoer::RichEdit2SelectionChange);
    connect(RichEdit2, &QTextEdit::textChanged, this, &Tf_planningsdatum_invoer::RichEdit2Change);

    services_.drawMenu(*MainMenu1);
    // Gives the commands their starting state, since the still empty text has sent no change
    // signal to the connection above.
    RichEdit2Change();
}

// Kept until invoeren_menubuttonClick hands them to the checks; nothing on the screen changes
// here.
void Tf_planningsdatum_invoer::setProjectDates(const QDate& receipt, const QDate& tender,
                                               const QStringList& descriptions) {
    receipt_ = receipt;
    tender_ = tender;
    descriptions_ = descriptions;
}

void Tf_planningsdatum_invoer::setPlanningstekst(const QString& rtf) {
    QTextDocument* document = RichEdit2->document();
    // A text that cannot be read ends the same way as an empty one, with a cleared field.
    if (rtf.isEmpty() || !platform::readRtf(rtf, *document))
        RichEdit2->clear();
    // Loading is not the user's work: the flag is reset so that closing does not ask about it, and
    // the undo history is dropped so that "Herstellen" cannot step back behind the loaded text.
    document->setModified(false);
    document->clearUndoRedoStacks();
    // Resetting the flag sends no textChanged, while the state of Herstellen1 depends on that
    // flag, so it is worked out again here.
    RichEdit2Change();
}

QString Tf_planningsdatum_invoer::planningstekst() const {
    const QTextDocument* document = RichEdit2->document();
    // An empty document would still give an RTF header, so it is turned into an empty string that
    // callers can recognise.
    if (document->isEmpty())
        return {};
    return platform::writeRtf(*document);
}

void Tf_planningsdatum_invoer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A showing that does not open the window, such as a restore, must not take an already changed
    // date as the starting point.
    if (!widgets::opensWindow(*event))
        return;
    FormActivate();
    // The date as the caller set it; the format lists follow the cursor and
    // the texts count by what was typed.
    dateAsOpened_.watchOnly({DateTimePicker1});
    dateAsOpened_.remember(*this);
}

void Tf_planningsdatum_invoer::FormActivate() {
    // Filled once: a second activation would list every name twice.
    if (!fontsFilled_) {
        const QSignalBlocker block(font_combobox);
        font_combobox->addItems(widgets::fontFaceNames());
        fontsFilled_ = true;
    }
    {
        const QSignalBlocker blockFont(font_combobox);
        const QSignalBlocker blockSize(size_combobox);
        const int arial = font_combobox->findText(QStringLiteral("Arial"));
        // The first font in the list stands in when Arial is not installed.
        font_combobox->setCurrentIndex(arial >= 0 ? arial : 0);
        const int ten = size_combobox->findText(QStringLiteral("10"));
        size_combobox->setCurrentIndex(ten >= 0 ? ten : 0);
    }
    // A loaded text keeps its own fonts. For an empty one both the document's default font and the
    // format of the next typed character are set, so typing starts in Arial 10 and
    // RichEdit2SelectionChange finds the same values.
    if (RichEdit2->document()->isEmpty()) {
        RichEdit2->document()->setDefaultFont(arial10());
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("Arial")});
        format.setFontPointSize(10);
        RichEdit2->setCurrentCharFormat(format);
    }
    // Tag 0 shows the box for a new description, another value the fixed caption in Label1.
    const bool newDate = Tag == 0;
    omschrijving->setVisible(true);
    ComboBox1->setVisible(newDate);
    Label1->setVisible(!newDate);
    Edit3->setVisible(false);
    Label2->setVisible(false);
    DateTimePicker1->setVisible(true);
    RichEdit2Change();
}

void Tf_planningsdatum_invoer::invoeren_menubuttonClick() {
    // A date typed without leaving the field counts too.
    if (!DateTimePicker1->commitTyped()) {
        // A typed date that is not accepted stops here, before the checks, with the cursor back in
        // the date field.
        DateTimePicker1->setFocus();
        return;
    }
    // Both the typed description and the existing caption are passed on; newDate tells the check
    // which situation it is in.
    project::PlanningDateInput input;
    input.newDate = Tag == 0;
    input.description = Edit3->text();
    input.existingCaption = Label1->text();
    input.date = DateTimePicker1->date();
    input.receiptDate = receipt_;
    input.tenderDate = tender_;
    input.descriptions = descriptions_;
    // An empty result means no objection. Otherwise it holds the message to show, and the dialog
    // stays open with its contents.
    if (const auto refusal = project::checkPlanningDate(input)) {
        services_.showInformatie(*refusal);
        size_combobox->setFocus();
        return;
    }
    done(1);
}

void Tf_planningsdatum_invoer::scherm_sluiten_menubuttonClick() {
    done(2);
}

// Three signs of work count. The document's modified flag goes back to false when undo returns the
// text to its loaded state. A description counts for a new date and must hold more than spaces.
// The date is compared with the one remembered at opening, so changing it and changing it back
// leaves nothing to ask.
bool Tf_planningsdatum_invoer::hasUnsavedWork() const {
    return RichEdit2->document()->isModified() ||
           (Tag == 0 && !ComboBox1->currentText().trimmed().isEmpty()) ||
           dateAsOpened_.changedIn(*this);
}

// After Ja this method runs nested: invoeren_menubuttonClick calls done(1) from inside the
// question, and that inner call closes the dialog.
void Tf_planningsdatum_invoer::done(int result) {
    // "Invoeren" closes with 1 once its checks pass; Ja goes through the same
    // checks and leaves the dialog open with their message when one fails.
    if (widgets::mayCloseWith(result, hasUnsavedWork(), [this] { invoeren_menubuttonClick(); }))
        QDialog::done(result);
}

// Merging touches just the properties set in the given format, so making a word bold keeps its
// font, size and colour.
void Tf_planningsdatum_invoer::mergeFormat(const QTextCharFormat& format) {
    // With a selection the selection changes, else the format of what is
    // typed next.
    RichEdit2->mergeCurrentCharFormat(format);
    // A click on a button or list takes the focus away; giving it back lets the user type on at
    // once in the new format.
    RichEdit2->setFocus();
}

void Tf_planningsdatum_invoer::bold_menubuttonClick() {
    QTextCharFormat format;
    // The format carries the weight alone and sets Normal explicitly, since a format without a
    // weight would leave bold text bold.
    format.setFontWeight(bold_menubutton->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

void Tf_planningsdatum_invoer::italic_menubuttonClick() {
    QTextCharFormat format;
    format.setFontItalic(italic_menubutton->isChecked());
    mergeFormat(format);
}

void Tf_planningsdatum_invoer::underline_menubuttonClick() {
    QTextCharFormat format;
    format.setFontUnderline(underline_menubutton->isChecked());
    mergeFormat(format);
}

void Tf_planningsdatum_invoer::font_comboboxChange() {
    // The index is -1 when the text at the cursor uses a font that is not in the list; there is no
    // name to apply then.
    if (font_combobox->currentIndex() < 0)
        return;
    QTextCharFormat format;
    format.setFontFamilies({font_combobox->currentText()});
    mergeFormat(format);
}

void Tf_planningsdatum_invoer::size_comboboxChange() {
    // With no size selected the text is empty, the conversion reports failure and the text keeps
    // its size.
    bool ok = false;
    const double points = size_combobox->currentText().toDouble(&ok);
    if (!ok || points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

// Walks the paragraphs from the start of the selection to its end, both included, and puts them in
// a bulleted list or takes them out. Without a selection that is the cursor's own paragraph.
void Tf_planningsdatum_invoer::opsomming_menubuttonClick() {
    const bool on = opsomming_menubutton->isChecked();
    const QTextCursor selection = RichEdit2->textCursor();
    QTextDocument* document = RichEdit2->document();
    QTextCursor edit(document);
    // Groups the changes to all paragraphs into one undo step. The block belongs to the document,
    // so edits made through the other cursors in the loop fall inside it.
    edit.beginEditBlock();
    // The list that paragraphs without bullets join. With paragraphs A, B and C selected and B
    // already in a list, A starts a new list, B stays in its own and C joins A's. Were A the one
    // already in a list, B and C would join that.
    QTextList* list = nullptr;
    const QTextBlock last = document->findBlock(selection.selectionEnd());
    for (QTextBlock block = document->findBlock(selection.selectionStart()); block.isValid();
         block = block.next()) {
        QTextCursor at(block);
        QTextBlockFormat format = at.blockFormat();
        format.setLeftMargin(on ? platform::twipsToUnits(kBulletIndentTwips) : 0.0);
        at.setBlockFormat(format);
        QTextList* current = block.textList();
        if (!on) {
            if (current)
                current->remove(block);
        } else if (!current) {
            if (list) {
                list->add(block);
            } else {
                QTextListFormat listFormat;
                listFormat.setStyle(QTextListFormat::ListDisc);
                // A list indent of 0 adds no indentation of its own, so the left margin set above
                // is what moves the paragraph.
                listFormat.setIndent(0);
                list = at.createList(listFormat);
            }
        } else if (!list) {
            list = current;
        }
        // Compared after the work is done, so the last paragraph is handled too.
        if (block == last)
            break;
    }
    edit.endEditBlock();
    // Changing the paragraphs need not move the cursor or the selection, so the buttons are
    // refreshed directly.
    RichEdit2SelectionChange();
}

void Tf_planningsdatum_invoer::RichEdit2SelectionChange() {
    // Properties missing from the character format are filled in with the document's default font,
    // so unformatted text shows a font and size as well.
    const platform::ResolvedCharFormat format = platform::resolveCharFormat(
        RichEdit2->currentCharFormat(), RichEdit2->document()->defaultFont());
    bold_menubutton->setChecked(format.bold);
    italic_menubutton->setChecked(format.italic);
    underline_menubutton->setChecked(format.underline);
    opsomming_menubutton->setChecked(RichEdit2->textCursor().currentList() != nullptr);
    const QSignalBlocker blockFont(font_combobox);
    const QSignalBlocker blockSize(size_combobox);
    // findText gives -1 for a font or size that is not listed, which leaves the box blank: text of
    // 10.5 points shows no size.
    font_combobox->setCurrentIndex(font_combobox->findText(format.family));
    size_combobox->setCurrentIndex(size_combobox->findText(sizeText(format.points)));
}

// Formatting, cutting and copying need text to work on and are off while the document is empty;
// pasting stays possible. "Herstellen" follows the modified flag, so it goes off once undo is back
// at the loaded text.
void Tf_planningsdatum_invoer::RichEdit2Change() {
    const bool hasText = !RichEdit2->document()->isEmpty();
    for (QToolButton* b :
         {bold_menubutton, italic_menubutton, underline_menubutton, opsomming_menubutton})
        b->setEnabled(hasText);
    for (QAction* item : {Vet1, Cursief1, Onderstrepen1, Opsommingstekens1, Knippen1, Kopieren1})
        item->setEnabled(hasText);
    Plakken1->setEnabled(true);
    Herstellen1->setEnabled(RichEdit2->document()->isModified());
}

bool Tf_planningsdatum_invoer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RichEdit2 && event->type() == QEvent::FocusIn)
        RichEdit2Change();
    // Ctrl or Alt with B, I or U does what the bold, italic and underline
    // buttons do, as in the editor frame; the key types nothing.
    if (watched == RichEdit2 &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        widgets::isStyleKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting ShortcutOverride makes Qt deliver the key as a normal key press and not as a
        // shortcut. The style is switched on that key press, so one stroke does not switch it
        // twice.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            QToolButton* button = key == Qt::Key_B   ? bold_menubutton
                                  : key == Qt::Key_I ? italic_menubutton
                                                     : underline_menubutton;
            // Switched by hand, as for the menu items, because the handler below reads the
            // button's state.
            button->setChecked(!button->isChecked());
            if (key == Qt::Key_B)
                bold_menubuttonClick();
            else if (key == Qt::Key_I)
                italic_menubuttonClick();
            else
                underline_menubuttonClick();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace app
