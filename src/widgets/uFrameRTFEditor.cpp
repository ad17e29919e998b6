/*
 * Runs a rich text editor: a QTextEdit with a toolbar and a floating panel of bookmarks.
 * Formatting goes both ways: a button or key handler merges a change into the text, and
 * RTFControlSelectionChange reads the format at the caret back into the toolbar. That way back
 * must not set off the handlers, so buttons are wired to clicked, which setChecked does not emit,
 * and the combo boxes are updated under a signal blocker. Text goes in through setText, which
 * leaves it unmodified, and comes out as RTF, HTML or plain text. Bookmarks are ordinary text in
 * square brackets.
 */
#include "widgets/uFrameRTFEditor.h"

#include "platform/Dialogs.h"
#include "platform/RichTextHtml.h"
#include "platform/Rtf.h"
#include "widgets/FormatListChoice.h"
#include "widgets/KeyText.h"
#include "widgets/UnsavedWork.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Resources of a static library must be registered by hand, outside any
// namespace.
static void registerEditorIcons() {
    Q_INIT_RESOURCE(rtfeditor);
}

namespace widgets {

QStringList fontFaceNames() {
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        // Qt adds the foundry in brackets when several offer a family: "Courier [abc]" has " [" at
        // 7 and is cut to "Courier". Two foundries then leave the same name twice, hence
        // removeDuplicates.
        const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
        names << (foundry > 0 ? family.left(foundry) : family);
    }
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Serves both the ShortcutOverride and the KeyPress branch of eventFilter, so that a key claimed
// in the first is the same key handled in the second.
bool isStyleKey(const QKeyEvent& key) {
    const int k = key.key();
    if (!(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
        (k != Qt::Key_B && k != Qt::Key_I && k != Qt::Key_U))
        return false;
    // A key that writes a character of its own is that character: AltGr,
    // reported as Ctrl+Alt, writes "ú" with U. Alt with the letter itself
    // carries that letter and is the style key.
    return !keyWritesText(key) || key.text().compare(QString(QChar(k)), Qt::CaseInsensitive) == 0;
}

namespace {

constexpr int kIndentStepTwips = 200; // 10 points
constexpr int kOffsetTwips = 40;
constexpr int kMaxFontSize = 1638;

// Tag of the alignment buttons: 0 left, 1 right, 2 centre.
constexpr char kTag[] = "Tag";

// Bookmark list items: black text on yellow when selected, else on white.
class BookmarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? QColor(Qt::yellow) : QColor(Qt::white));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 15};
    }
};

// "x" with a small "2" raised or lowered.
QIcon drawOffsetIcon(bool raised) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(0x2e, 0x34, 0x36));
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(12);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, 2, 10, 13), Qt::AlignCenter, QStringLiteral("x"));
    QFont small = big;
    small.setPixelSize(8);
    p.setFont(small);
    p.drawText(QRect(9, raised ? 0 : 8, 7, 8), Qt::AlignCenter, QStringLiteral("2"));
    return QIcon(pixmap);
}

// Rounds to the nearest half point: 10.3 gives 20.6, then 21, then 10.5, while 10.2 gives 20.4,
// then 20, shown as 10 because 'g' drops trailing zeros.
QString sizeText(double points) {
    return QString::number(std::round(points * 2) / 2.0, 'g', 6);
}

} // namespace

const QStringList& TfrmRTFEditor::bookmarkNames() {
    // These spellings go into the text between brackets and are what isInsideBookmark later
    // matches, so renaming one leaves texts that hold the old name with an unrecognised bookmark.
    static const QStringList names = {
        QStringLiteral("aktiviteit"),
        QStringLiteral("architect"),
        QStringLiteral("bijlagen"),
        QStringLiteral("calculator"),
        QStringLiteral("constructeur"),
        QStringLiteral("datum"),
        QStringLiteral("datum_aanbesteding"),
        QStringLiteral("datum_offerte"),
        QStringLiteral("emailadres"),
        QStringLiteral("opdrachtgever"),
        QStringLiteral("paraaf"),
        QStringLiteral("project_naam"),
        QStringLiteral("project_plaats"),
        QStringLiteral("project_postcode"),
        QStringLiteral("project_straat"),
        QStringLiteral("stabukode"),
        QStringLiteral("telefoon"),
        QStringLiteral("werkno"),
    };
    return names;
}

TfrmRTFEditor::TfrmRTFEditor(QWidget* owner) : QWidget(owner) {
    registerEditorIcons();
    QFont frameFont(QStringLiteral("Arial"));
    frameFont.setPixelSize(13);
    setFont(frameFont);

    errorBox = [](const QString& caption, const QString& text) {
        platform::Dialogs::error(text, caption);
    };
    chooseColor = [this](const QColor& initial) -> std::optional<QColor> {
        QColorDialog dialog(initial, this);
        if (platform::Dialogs::execModal(dialog) != 1 || !dialog.selectedColor().isValid())
            return std::nullopt;
        return dialog.selectedColor();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    layout->addWidget(ToolBar1);

    RTFControl = new QTextEdit(this);
    RTFControl->setObjectName(QStringLiteral("RTFControl"));
    RTFControl->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RTFControl->setAcceptRichText(true);
    RTFControl->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    layout->addWidget(RTFControl, 1);

    // RTFControl must exist by now, since buildToolbar hands it to giveKeysBackAfterChoice by
    // reference.
    buildToolbar();
    buildBookmarkPanel();

    RTFControl->installEventFilter(this);
    // Three signals lead to the same refresh because none covers the rest: the format can change
    // with the caret still, and the caret can enter a paragraph with another alignment while the
    // character format stays the same.
    connect(RTFControl, &QTextEdit::currentCharFormatChanged, this,
            &TfrmRTFEditor::RTFControlSelectionChange);
    connect(RTFControl, &QTextEdit::cursorPositionChanged, this,
            &TfrmRTFEditor::RTFControlSelectionChange);
    connect(RTFControl, &QTextEdit::selectionChanged, this,
            &TfrmRTFEditor::RTFControlSelectionChange);

    QTextCursor start = RTFControl->textCursor();
    start.movePosition(QTextCursor::Start);
    RTFControl->setTextCursor(start);
    dragging_ = false;
    RTFControlSelectionChange();
}

TfrmRTFEditor::~TfrmRTFEditor() = default;

// The toolbar wraps the button in an action of its own, which setToolButtonVisible looks up later.
// An empty icon name leaves the button bare, for Superscript and Subscript to get a drawn picture.
QToolButton* TfrmRTFEditor::addButton(const QString& hint, const QString& icon, bool checkable) {
    auto* button = new QToolButton(ToolBar1);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    if (!icon.isEmpty())
        button->setIcon(QIcon(QStringLiteral(":/rtfeditor/") + icon + QStringLiteral(".png")));
    ToolBar1->addWidget(button);
    return button;
}

void TfrmRTFEditor::buildToolbar() {
    ToolButton5 = addButton(QString(), QStringLiteral("edit"), false);
    ToolButton4 = addButton(QStringLiteral("opslaan"), QStringLiteral("save"), false);
    ToolButton1 = addButton(QString(), QStringLiteral("edit"), false);
    ToolButton2 =
        addButton(QStringLiteral("bladwijzerscherm openen"), QStringLiteral("bookmarks"), false);
    // ToolButton1 has no role; every host keeps it out of sight.
    ToolButton1->setEnabled(false);
    setToolButtonVisible(ToolButton1, false);

    Fontname = new QComboBox(ToolBar1);
    Fontname->setFixedWidth(145);
    QStringList families = fontFaceNames();
    // A list that is not editable ignores setCurrentText for a name it lacks, so Arial must be
    // among the entries first.
    if (!families.contains(QStringLiteral("Arial"))) {
        families.append(QStringLiteral("Arial"));
        families.sort(Qt::CaseInsensitive);
    }
    Fontname->addItems(families);
    Fontname->setCurrentText(QStringLiteral("Arial"));
    ToolBar1->addWidget(Fontname);

    FontSize = new QComboBox(ToolBar1);
    FontSize->setFixedWidth(48);
    FontSize->setEditable(true);
    FontSize->setInsertPolicy(QComboBox::NoInsert);
    FontSize->addItems(
        {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
         QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
         QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
         QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")});
    FontSize->setCurrentText(QStringLiteral("10"));
    ToolBar1->addWidget(FontSize);

    BoldButton = addButton(QStringLiteral("vet"), QStringLiteral("bold"), true);
    ItalicButton = addButton(QStringLiteral("schuin"), QStringLiteral("italic"), true);
    UnderlineButton = addButton(QStringLiteral("onderstreept"), QStringLiteral("underline"), true);
    LeftAlign = addButton(QStringLiteral("links uitgelijnd"), QStringLiteral("align-left"), true);
    CenterAlign =
        addButton(QStringLiteral("centrum uitgelijnd"), QStringLiteral("align-center"), true);
    RightAlign =
        addButton(QStringLiteral("rechts uitgelijnd"), QStringLiteral("align-right"), true);
    LeftAlign->setProperty(kTag, 0);
    RightAlign->setProperty(kTag, 1);
    CenterAlign->setProperty(kTag, 2);
    // In an exclusive group checking one button releases the others, so RTFControlSelectionChange
    // needs to check only the right one.
    auto* alignment = new QButtonGroup(this);
    alignment->setExclusive(true);
    for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign})
        alignment->addButton(b);
    LeftAlign->setChecked(true);
    BulletsButton = addButton(QStringLiteral("opsommingstekens"), QStringLiteral("bullets"), true);
    FontColor = addButton(QStringLiteral("font kleur"), QStringLiteral("font-color"), false);
    // These two stay out of a group because both may be off; each click handler releases the other
    // button.
    Superscript = addButton(QStringLiteral("Superscript"), QString(), true);
    Superscript->setIcon(drawOffsetIcon(true));
    Subscript = addButton(QStringLiteral("Subscript"), QString(), true);
    Subscript->setIcon(drawOffsetIcon(false));
    DecIndent =
        addButton(QStringLiteral("verminder inspringing"), QStringLiteral("indent-less"), false);
    IncIndent =
        addButton(QStringLiteral("vergroot inspringing"), QStringLiteral("indent-more"), false);
    ToolButton3 = addButton(QStringLiteral("scherm sluiten"), QStringLiteral("close"), false);

    ToolButton5->setObjectName(QStringLiteral("ToolButton5"));
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton3->setObjectName(QStringLiteral("ToolButton3"));

    // clicked comes from the user's press and not from setChecked, so the toolbar can follow the
    // caret without formatting the text.
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmRTFEditor::ToolButton2Click);
    connect(BoldButton, &QToolButton::clicked, this, &TfrmRTFEditor::BoldButtonClick);
    connect(ItalicButton, &QToolButton::clicked, this, &TfrmRTFEditor::ItalicButtonClick);
    connect(UnderlineButton, &QToolButton::clicked, this, &TfrmRTFEditor::UnderlineButtonClick);
    for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign})
        connect(b, &QToolButton::clicked, this, [this, b] { LeftAlignClick(b); });
    connect(BulletsButton, &QToolButton::clicked, this, &TfrmRTFEditor::BulletsButtonClick);
    connect(FontColor, &QToolButton::clicked, this, &TfrmRTFEditor::FontColorClick);
    connect(Superscript, &QToolButton::clicked, this, &TfrmRTFEditor::SuperscriptClick);
    connect(Subscript, &QToolButton::clicked, this, &TfrmRTFEditor::SubscriptClick);
    connect(DecIndent, &QToolButton::clicked, this, &TfrmRTFEditor::DecIndentClick);
    connect(IncIndent, &QToolButton::clicked, this, &TfrmRTFEditor::IncIndentClick);
    // Connected after the lists were filled and preset, so that building the toolbar does not push
    // a font into the text.
    connect(Fontname, &QComboBox::currentTextChanged, this, &TfrmRTFEditor::FontnameChange);
    connect(FontSize, &QComboBox::currentTextChanged, this, &TfrmRTFEditor::FontSizeChange);
    giveKeysBackAfterChoice(*Fontname, *RTFControl);
    giveKeysBackAfterChoice(*FontSize, *RTFControl);
}

void TfrmRTFEditor::buildBookmarkPanel() {
    bladwijzerpanel = new QFrame(this);
    bladwijzerpanel->setObjectName(QStringLiteral("bladwijzerpanel"));
    // The panel is in no layout, so it keeps this place over the text until the title bar drag in
    // eventFilter moves it.
    bladwijzerpanel->setGeometry(168, 28, 278, 235);
    bladwijzerpanel->setFrameShape(QFrame::Panel);
    bladwijzerpanel->setFrameShadow(QFrame::Raised);
    bladwijzerpanel->setAutoFillBackground(true);
    QPalette grey = bladwijzerpanel->palette();
    grey.setColor(QPalette::Window, QColor(0xE3, 0xE3, 0xE3));
    bladwijzerpanel->setPalette(grey);

    auto* layout = new QVBoxLayout(bladwijzerpanel);
    layout->setContentsMargins(2, 2, 2, 6);
    layout->setSpacing(4);

    bladwijzertoppanel = new QLabel(QStringLiteral("bladwijzerscherm"), bladwijzerpanel);
    bladwijzertoppanel->setObjectName(QStringLiteral("bladwijzertoppanel"));
    bladwijzertoppanel->setFixedHeight(20);
    bladwijzertoppanel->setIndent(6);
    bladwijzertoppanel->setAutoFillBackground(true);
    QPalette blue = bladwijzertoppanel->palette();
    blue.setColor(QPalette::Window, QColor(Qt::blue));
    blue.setColor(QPalette::WindowText, QColor(Qt::white));
    bladwijzertoppanel->setPalette(blue);
    bladwijzertoppanel->setCursor(Qt::SizeAllCursor);
    bladwijzertoppanel->installEventFilter(this);
    auto* titleLayout = new QHBoxLayout(bladwijzertoppanel);
    titleLayout->setContentsMargins(0, 1, 2, 1);
    titleLayout->addStretch(1);
    SpeedButton4 = new QToolButton(bladwijzertoppanel);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setAutoRaise(true);
    SpeedButton4->setIcon(QIcon(QStringLiteral(":/rtfeditor/close.png")));
    SpeedButton4->setFixedSize(18, 18);
    titleLayout->addWidget(SpeedButton4);
    layout->addWidget(bladwijzertoppanel);

    Label6 = new QLabel(QStringLiteral("bladwijzers"), bladwijzerpanel);
    layout->addWidget(Label6);

    bladwijzers = new QListWidget(bladwijzerpanel);
    bladwijzers->setObjectName(QStringLiteral("bladwijzers"));
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPixelSize(12);
    bladwijzers->setFont(listFont);
    // The view does not take ownership of its delegate, so the list is given as its parent to
    // delete it.
    bladwijzers->setItemDelegate(new BookmarkDelegate(bladwijzers));
    bladwijzers->setUniformItemSizes(true);
    bladwijzers->addItems(bookmarkNames());
    bladwijzers->setSortingEnabled(true);
    bladwijzers->sortItems();
    bladwijzers->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(bladwijzers, 1);

    auto* buttons = new QHBoxLayout;
    bladwijzer_invoeren_tekstbutton = new QPushButton(QStringLiteral("&Invoeren"), bladwijzerpanel);
    bladwijzerscherm_sluiten_tekstbutton =
        new QPushButton(QStringLiteral("&Sluiten"), bladwijzerpanel);
    buttons->addStretch(1);
    buttons->addWidget(bladwijzer_invoeren_tekstbutton);
    buttons->addWidget(bladwijzerscherm_sluiten_tekstbutton);
    layout->addLayout(buttons);

    connect(SpeedButton4, &QToolButton::clicked, this, &TfrmRTFEditor::SpeedButton4Click);
    connect(bladwijzerscherm_sluiten_tekstbutton, &QPushButton::clicked, this,
            &TfrmRTFEditor::SpeedButton4Click);
    connect(bladwijzers, &QListWidget::itemDoubleClicked, this,
            &TfrmRTFEditor::bladwijzersDblClick);
    connect(bladwijzer_invoeren_tekstbutton, &QPushButton::clicked, this,
            &TfrmRTFEditor::bladwijzersDblClick);

    // Until a host opens it, the panel lies hidden behind the text.
    bladwijzerpanel->hide();
}

// ------------------------------------------------------------ host interface

void TfrmRTFEditor::setToolButtonVisible(QToolButton* button, bool visible) {
    // QToolBar controls the visibility of an added widget through the action that wraps it, so
    // hiding the button directly would not last.
    for (QAction* action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == button)
            action->setVisible(visible);
}

void TfrmRTFEditor::setText(const QString& text) {
    {
        // The toolbar follows once, after the whole text is in.
        const QSignalBlocker quiet(RTFControl);
        // Text that readRtf refuses is shown as it stands, as plain text.
        if (!platform::readRtf(text, *RTFControl->document()))
            RTFControl->setPlainText(text);
    }
    // Loading counts as an edit to the document, so the flag is reset afterwards; otherwise a
    // freshly opened text would look changed.
    RTFControl->document()->setModified(false);
    RTFControl->viewport()->update();
    RTFControlSelectionChange();
}

bool TfrmRTFEditor::isModified() const {
    return RTFControl->document()->isModified();
}

void TfrmRTFEditor::setModified(bool modified) {
    RTFControl->document()->setModified(modified);
}

void TfrmRTFEditor::clearText() {
    // Unlike setText with an empty string, this leaves the document modified when it held text.
    emptyAsAChange(*RTFControl);
}

QString TfrmRTFEditor::rtf() const {
    return platform::writeRtf(*RTFControl->document());
}

QString TfrmRTFEditor::plainText() const {
    return RTFControl->toPlainText();
}

QString TfrmRTFEditor::GetHtml() const {
    return platform::richTextToHtml(*RTFControl->document());
}

// ------------------------------------------------------------ formatting

void TfrmRTFEditor::BoldButtonClick() {
    // The button has already flipped when clicked arrives, so its checked state is the wanted one.
    // f carries the weight alone, and merging leaves font, colour and the rest as they were; the
    // italic and underline handlers work likewise.
    QTextCharFormat f;
    f.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
    RTFControl->mergeCurrentCharFormat(f);
}

void TfrmRTFEditor::ItalicButtonClick() {
    QTextCharFormat f;
    f.setFontItalic(ItalicButton->isChecked());
    RTFControl->mergeCurrentCharFormat(f);
}

void TfrmRTFEditor::UnderlineButtonClick() {
    QTextCharFormat f;
    f.setFontUnderline(UnderlineButton->isChecked());
    RTFControl->mergeCurrentCharFormat(f);
}

void TfrmRTFEditor::LeftAlignClick(QToolButton* sender) {
    switch (sender->property(kTag).toInt()) {
    case 1:
        RTFControl->setAlignment(Qt::AlignRight);
        break;
    case 2:
        RTFControl->setAlignment(Qt::AlignHCenter);
        break;
    default:
        RTFControl->setAlignment(Qt::AlignLeft);
    }
}

// Applies change to each paragraph the selection touches, or to the caret's own paragraph when
// nothing is selected, since start and end are then equal. The callback gets a cursor on the block
// and may change its format or its list.
void TfrmRTFEditor::forEachSelectedBlock(const std::function<void(QTextCursor&)>& change) {
    const QTextCursor selection = RTFControl->textCursor();
    QTextDocument* doc = RTFControl->document();
    QTextCursor edit(doc);
    // An edit block belongs to the document, so the changes made through the other cursors fall
    // inside it too and are undone in one step.
    edit.beginEditBlock();
    const QTextBlock last = doc->findBlock(selection.selectionEnd());
    // A selection that ends at the very start of a paragraph takes that paragraph along, as
    // findBlock returns the block holding the position.
    for (QTextBlock b = doc->findBlock(selection.selectionStart()); b.isValid(); b = b.next()) {
        QTextCursor at(b);
        change(at);
        if (b == last)
            break;
    }
    edit.endEditBlock();
}

void TfrmRTFEditor::BulletsButtonClick() {
    const bool on = BulletsButton->isChecked();
    QTextList* list = nullptr;
    if (on) {
        // Join the list just above, so that the bullets stay one list.
        const QTextBlock above =
            RTFControl->document()->findBlock(RTFControl->textCursor().selectionStart()).previous();
        // The first paragraph has none above it, and one outside a list gives null; in both cases
        // the first block handled below starts a new list.
        list = above.isValid() ? above.textList() : nullptr;
    }
    forEachSelectedBlock([&](QTextCursor& at) {
        QTextBlockFormat f = at.blockFormat();
        // Bullets come with a left margin of one step, 200 twips, and switching them off sets the
        // margin to 0 whatever it was.
        f.setLeftMargin(on ? platform::twipsToUnits(kIndentStepTwips) : 0.0);
        at.setBlockFormat(f);
        QTextList* current = at.block().textList();
        if (!on) {
            if (current)
                current->remove(at.block());
            return;
        }
        if (current && current == list)
            return;
        // A block belongs to one list at a time, so it leaves its old one before joining the
        // other.
        if (current)
            current->remove(at.block());
        if (list) {
            list->add(at.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(0);
            // Kept for the blocks that follow: with three plain paragraphs selected, the first
            // creates the list and the other two are added to it.
            list = at.createList(lf);
        }
    });
    RTFControlSelectionChange();
}

void TfrmRTFEditor::IncIndentClick() {
    forEachSelectedBlock([](QTextCursor& at) {
        QTextBlockFormat f = at.blockFormat();
        // Works on the first line's indent, not on the left margin that the bullets use: 0 becomes
        // 200 twips, then 400.
        f.setTextIndent(
            platform::twipsToUnits(platform::unitsToTwips(f.textIndent()) + kIndentStepTwips));
        at.setBlockFormat(f);
    });
}

void TfrmRTFEditor::DecIndentClick() {
    forEachSelectedBlock([](QTextCursor& at) {
        QTextBlockFormat f = at.blockFormat();
        const int twips = platform::unitsToTwips(f.textIndent());
        // 9 * 20 is 9 points in twips. From 400 the indent goes to 200 and then to 0; at 180 or
        // less the click does nothing.
        if (twips <= 9 * 20)
            return;
        f.setTextIndent(platform::twipsToUnits(twips - kIndentStepTwips));
        at.setBlockFormat(f);
    });
}

void TfrmRTFEditor::FontnameChange() {
    if (Fontname->currentText().isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({Fontname->currentText()});
    RTFControl->mergeCurrentCharFormat(f);
}

void TfrmRTFEditor::FontSizeChange() {
    // Runs at each keystroke in the editable box, not only on a choice: typing 12 applies size 1
    // first and then 12.
    const QString text = FontSize->currentText().trimmed();
    if (text.isEmpty())
        return; // the user is about to type a new size
    bool number = false;
    const int points = text.toInt(&number);
    if (number && points >= 1 && points <= kMaxFontSize) {
        QTextCharFormat f;
        f.setFontPointSize(points);
        RTFControl->mergeCurrentCharFormat(f);
        return;
    }
    // Not a whole number in range, such as 10.5, 0 or 2000: the box goes back to the size the text
    // has at the caret.
    showSize(platform::resolveCharFormat(RTFControl->currentCharFormat(),
                                         RTFControl->document()->defaultFont())
                 .points);
}

void TfrmRTFEditor::FontColorClick() {
    const platform::ResolvedCharFormat current = platform::resolveCharFormat(
        RTFControl->currentCharFormat(), RTFControl->document()->defaultFont());
    const std::optional<QColor> chosen = chooseColor(current.color.value_or(QColor(Qt::black)));
    if (!chosen)
        return;
    QTextCharFormat f;
    f.setForeground(*chosen);
    RTFControl->mergeCurrentCharFormat(f);
}

void TfrmRTFEditor::SuperscriptClick() {
    // Superscript and subscript exclude each other. setChecked emits no clicked, so this does not
    // start SubscriptClick.
    Subscript->setChecked(false);
    QTextCharFormat f;
    // A released button gives offset 0, which puts the text back on the line. The current size is
    // passed along because f holds none itself.
    platform::setCharOffset(f, Superscript->isChecked() ? kOffsetTwips : 0,
                            platform::resolveCharFormat(RTFControl->currentCharFormat(),
                                                        RTFControl->document()->defaultFont())
                                .points);
    RTFControl->mergeCurrentCharFormat(f);
}

void TfrmRTFEditor::SubscriptClick() {
    Superscript->setChecked(false);
    QTextCharFormat f;
    platform::setCharOffset(f, Subscript->isChecked() ? -kOffsetTwips : 0,
                            platform::resolveCharFormat(RTFControl->currentCharFormat(),
                                                        RTFControl->document()->defaultFont())
                                .points);
    RTFControl->mergeCurrentCharFormat(f);
}

void TfrmRTFEditor::toggleStyle(int key) {
    // A key press does not flip the toolbar button, so the style to turn over is read from the
    // text at the caret.
    const platform::ResolvedCharFormat current = platform::resolveCharFormat(
        RTFControl->currentCharFormat(), RTFControl->document()->defaultFont());
    QTextCharFormat f;
    if (key == Qt::Key_B)
        f.setFontWeight(current.bold ? QFont::Normal : QFont::Bold);
    else if (key == Qt::Key_I)
        f.setFontItalic(!current.italic);
    else
        f.setFontUnderline(!current.underline);
    RTFControl->mergeCurrentCharFormat(f);
    RTFControlSelectionChange();
}

// ------------------------------------------------------------ toolbar state

void TfrmRTFEditor::showSize(double points) {
    // Without the blocker the shown size would come back through FontSizeChange: text of 10.2
    // points, shown as 10, would be set to 10 merely because the caret passed over it.
    const QSignalBlocker block(FontSize);
    FontSize->setCurrentText(sizeText(points));
}

void TfrmRTFEditor::showFamily(const QString& family) {
    const QSignalBlocker block(Fontname);
    int at = Fontname->findText(family);
    if (at < 0) {
        // A face that is not installed still shows by its name.
        at = 0;
        // Finds the first entry that does not sort before the name, so the list stays in order;
        // past the last entry the name goes at the end. It stays in the list, so the next visit
        // finds it.
        while (at < Fontname->count() &&
               Fontname->itemText(at).compare(family, Qt::CaseInsensitive) < 0)
            ++at;
        Fontname->insertItem(at, family);
    }
    Fontname->setCurrentIndex(at);
}

void TfrmRTFEditor::RTFControlSelectionChange() {
    // Resolving against the default font fills in what the text leaves unset, so plain text also
    // yields a size and family to show.
    const platform::ResolvedCharFormat f = platform::resolveCharFormat(
        RTFControl->currentCharFormat(), RTFControl->document()->defaultFont());
    BoldButton->setChecked(f.bold);
    ItalicButton->setChecked(f.italic);
    UnderlineButton->setChecked(f.underline);
    const QTextCursor cursor = RTFControl->textCursor();
    BulletsButton->setChecked(cursor.currentList() != nullptr);
    showSize(f.points);
    showFamily(f.family);

    // The mask leaves out the vertical flags. Justified text matches neither test and shows as
    // left.
    const Qt::Alignment a = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        CenterAlign->setChecked(true);
    else if (a & Qt::AlignRight)
        RightAlign->setChecked(true);
    else
        LeftAlign->setChecked(true);

    // An offset in twips wins over the vertical alignment, where 1 counts as raised and 2 as
    // lowered. Only the sign is used below, so 40 checks Superscript, -1 checks Subscript and 0
    // checks neither.
    const int offset = f.offsetTwips != 0         ? f.offsetTwips
                       : f.verticalAlignment == 1 ? 1
                       : f.verticalAlignment == 2 ? -1
                                                  : 0;
    Superscript->setChecked(offset > 0);
    Subscript->setChecked(offset < 0);
}

// ------------------------------------------------------------ bookmarks

void TfrmRTFEditor::ToolButton2Click() {
    bladwijzerpanel->raise();
    bladwijzerpanel->show();
}

void TfrmRTFEditor::SpeedButton4Click() {
    bladwijzerpanel->hide();
}

// Looks left from the column for "[" and right for "]" and checks the name between. In "Aan
// [datum] x" with column 8, the left scan stops at 5 and the right scan at 11, and mid(5, 5) gives
// datum, which is then sought in the names.
bool TfrmRTFEditor::isInsideBookmark(const QString& line, int column, const QStringList& names) {
    if (line.isEmpty())
        return false;
    const int length = static_cast<int>(line.size());
    // A column of 0 or beyond the end is pulled to the first or last character, so that line.at
    // stays in range. clamp needs a length of at least 1, which the test for an empty line
    // ensures.
    const int k = std::clamp(column, 1, length);
    // Positions are 1-based, as the caret counts them.
    int open = 0;
    for (int p = k; p >= 1; --p) {
        const QChar c = line.at(p - 1);
        // A "]" at or left of the column means the bracket pair has ended, so a caret just after
        // it is outside.
        if (c == u']')
            return false;
        if (c == u'[') {
            open = p;
            break;
        }
    }
    if (open == 0)
        return false;
    for (int p = k + 1; p <= length; ++p) {
        const QChar c = line.at(p - 1);
        // A second "[" before the closing one means the first did not open a bookmark.
        if (c == u'[')
            return false;
        // open is 1-based, so as a 0-based index it already points past the bracket.
        if (c == u']')
            return names.contains(line.mid(open, p - open - 1), Qt::CaseInsensitive);
    }
    return false;
}

bool TfrmRTFEditor::is_bladwijzer(const QString& line, int column) const {
    // Takes the names from the panel's list rather than bookmarkNames(), so an entry added to the
    // list is recognised too.
    QStringList names;
    for (int i = 0; i < bladwijzers->count(); ++i)
        names.append(bladwijzers->item(i)->text());
    return isInsideBookmark(line, column, names);
}

void TfrmRTFEditor::bladwijzersDblClick() {
    const QList<QListWidgetItem*> chosen = bladwijzers->selectedItems();
    if (chosen.isEmpty()) {
        errorBox(QStringLiteral("Foutmelding"),
                 QStringLiteral("U heeft nog geen bladwijzer geselecteerd"));
        return;
    }
    const QTextCursor cursor = RTFControl->textCursor();
    // positionInBlock counts the characters left of the caret, which is the 1-based place of the
    // character just before it.
    if (is_bladwijzer(cursor.block().text(), cursor.positionInBlock())) {
        errorBox(QStringLiteral("Foutmelding"),
                 QStringLiteral("U kunt een bladwijzer niet wijzigen"));
        return;
    }
    insertChosenBookmark();
    RTFControl->setFocus();
}

bool TfrmRTFEditor::insertChosenBookmark() {
    const QList<QListWidgetItem*> chosen = bladwijzers->selectedItems();
    if (chosen.isEmpty())
        return false;
    QTextCursor cursor = RTFControl->textCursor();
    // Drops the selection but not the text in it, so that inserting does not overwrite what the
    // user had selected.
    cursor.clearSelection();
    cursor.insertText(u'[' + chosen.first()->text() + u']');
    // textCursor() gave a copy; setting it back takes over its cleared selection and its place
    // after the bracket.
    RTFControl->setTextCursor(cursor);
    return true;
}

// ------------------------------------------------------------ keys and mouse

bool TfrmRTFEditor::eventFilter(QObject* watched, QEvent* event) {
    // Qt offers a key as ShortcutOverride before it looks for shortcuts; accepting it makes the
    // key arrive as an ordinary KeyPress, handled below.
    if (watched == RTFControl && event->type() == QEvent::ShortcutOverride &&
        isStyleKey(*static_cast<QKeyEvent*>(event))) {
        // The style keys belong to the text, also where the host window
        // uses them for its own menu.
        event->accept();
        return true;
    }
    if (watched == RTFControl && event->type() == QEvent::KeyPress) {
        // Ctrl or Alt with B, I or U switches the style. The key is taken
        // here, so that no character (a tab for Ctrl+I) reaches the text.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isStyleKey(*key)) {
            toggleStyle(key->key());
            return true;
        }
    }
    if (watched == bladwijzertoppanel) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            dragging_ = true;
            // Global coordinates, because the label moves along with the panel and a position
            // within it would shift under the mouse.
            dragLast_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            return true;
        case QEvent::MouseMove:
            if (dragging_) {
                const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                // Moves by the step since the last event: from (300, 200) to (310, 195) shifts the
                // panel by 10 and -5. dragLast_ then follows, so that no step is counted twice.
                bladwijzerpanel->move(bladwijzerpanel->pos() + (now - dragLast_));
                dragLast_ = now;
            }
            return true;
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
