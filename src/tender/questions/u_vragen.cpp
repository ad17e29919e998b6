/*
 * Runs the dialog in which the questions of a project are collected: the sheets live in list_, the
 * grid view shows the sheet of the selected tab, and one rich text editor lies over the question
 * cell of the current row. A typed question goes from the editor to its cell at each change;
 * data_zekeren() brings in what is still open, so commands, saving, exporting and closing call it
 * first. editorRow_ holds the row whose text is in the editor and must be reset when rows or
 * sheets change places. busy_, changeLock_ and resizeLock_ keep signals raised by the code itself
 * from passing for user actions.
 */
#include "tender/questions/u_vragen.h"

#include "core/Configuration.h"
#include "core/Session.h"
#include "core/SettingsFile.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Rtf.h"
#include "platform/Shell.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectInfoStore.h"
#include "tender/questions/QuestionEditor.h"
#include "tender/questions/QuestionListStore.h"
#include "tender/questions/u_vragen_versturen.h"
#include "widgets/KeyText.h"
#include "widgets/MenuCaption.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowServices.h"
#include "widgets/WrittenFile.h"
#include "widgets/u_naam.h"

#include <QAbstractTextDocumentLayout>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

namespace tender {

using platform::StringGrid;

namespace {

// The grid shown while the window has no sheet.
StringGrid& emptyGrid() {
    // One instance shared by all windows and kept until the program ends, so a view may hold its
    // address for as long as it likes. It has just the heading row, row 0, and so no row that
    // counts as a question.
    static StringGrid grid(questionColumns, 1);
    return grid;
}

// Rendered questions, so that painting a sheet does not read its RTF again.
QTextDocument* renderedQuestion(const QString& rtf, int width) {
    // The RTF itself is the key: an edited question gets a new entry, and equal questions share
    // one document. The entry of the old text stays until the cache is emptied.
    static QHash<QString, std::shared_ptr<QTextDocument>> cache;
    // The size is tested before the insert, so the cache can reach 2001 documents before the next
    // call empties it. Emptying destroys the documents handed out earlier, so a caller must draw
    // with the returned pointer at once and not keep it.
    if (cache.size() > 2000)
        cache.clear();
    std::shared_ptr<QTextDocument>& document = cache[rtf];
    if (!document) {
        document = std::make_shared<QTextDocument>();
        document->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
        document->setDocumentMargin(0);
        // A cell whose text cannot be read as RTF is shown literally instead of as an empty cell.
        if (!platform::readRtf(rtf, *document))
            document->setPlainText(rtf);
    }
    // The width is not part of the key, so it is set at each call; a document shared by cells of
    // different widths is wrapped anew for the one being painted.
    document->setTextWidth(width);
    return document.get();
}

} // namespace

// Builds the widgets and their connections only. The list is read when the window is first shown,
// so until then the view shows emptyGrid() and shown_ has no meaning yet.
Tf_vragen::Tf_vragen(widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("f_vragen"));
    setWindowTitle(QStringLiteral("Vragenverzamelaar"));
    resize(784, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    layout->setMenuBar(MainMenu1);
    // Must come before the grid and the tab strip are added, because it puts the toolbar in the
    // same layout and the order of adding is the order on screen. The grid view and the editor do
    // not exist yet at this point, so the slots made there may use them only once they are
    // triggered.
    buildMenus();

    gridView = new platform::StringGridView(&emptyGrid(), this);
    gridView->setObjectName(QStringLiteral("tempgrid"));
    gridView->setSelectionColor(QColor(0xFF, 0xFF, 0x00));
    gridView->setFont(QFont(QStringLiteral("Arial"), 10));
    gridView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden while there is no sheet, the grid keeps its room, so that the
    // commands stay under the menu and the tabs at the foot.
    QSizePolicy gridRoom = gridView->sizePolicy();
    gridRoom.setRetainSizeWhenHidden(true);
    gridView->setSizePolicy(gridRoom);
    layout->addWidget(gridView, 1);

    TabSet1 = new QTabBar(this);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setMovable(true);
    TabSet1->setShape(QTabBar::RoundedSouth);
    layout->addWidget(TabSet1);
    // The open edit is written before selectTab(), because data_zekeren() works on the grid of the
    // tab selected at that moment; the other way round, the text of the old sheet would meet the
    // new one. Changes that showSheet() makes to the strip are skipped through busy_.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int index) {
        if (busy_)
            return;
        data_zekeren();
        list_.selectTab(index);
        TabSet1Change();
    });
    // Moves the tab in the list as well, so that an index from the strip still names the same tab
    // when it is later handed to selectTab().
    connect(TabSet1, &QTabBar::tabMoved, this, [this](int from, int to) {
        if (!busy_)
            list_.moveTab(from, to);
    });

    // Being a child of the viewport, the editor is placed in viewport coordinates, the same that
    // placeEditor() gets from the grid view for rows and columns, and it is clipped at the edges
    // of the viewport.
    auto* editor = new QuestionEditor(gridView->viewport());
    // Whichever way text comes into a question, it asks here first.
    editor->takesText = [this] {
        return questionTakesText();
    };
    editor->refused = [this] {
        refuseQuestionText();
    };
    temprich = editor;
    temprich->setObjectName(QStringLiteral("temprich"));
    temprich->setFrameShape(QFrame::NoFrame);
    temprich->setFont(QFont(QStringLiteral("Arial"), 10));
    temprich->setStyleSheet(QStringLiteral("QTextEdit { background: yellow; }"));
    temprich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    temprich->hide();
    temprich->installEventFilter(this);
    connect(temprich, &QTextEdit::textChanged, this, [this] { editorTextChanged(); });
    connect(temprich, &QTextEdit::currentCharFormatChanged, this,
            [this] { updateFormatButtons(); });
    // The document also changes size when placeEditor() loads a question or sets the editor's
    // width, which is why the handler looks at resizeLock_ first.
    connect(temprich->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { editorSizeChanged(); });

    // The in-place editors of the reference and the questioner appear in the
    // viewport; each is watched for the width limit of its column.
    gridView->viewport()->installEventFilter(this);

    platform::StringGridHooks& hooks = gridView->hooks();
    hooks.currentCellChanged = [this](int col, int row) {
        cellChanged(col, row);
    };
    // The question column is left out because the rich text editor serves it; a line editor there
    // would show the raw RTF.
    hooks.canEdit = [](int col, int) {
        return col == colReference || col == colQuestioner;
    };
    hooks.edited = [this](int, int row, const QString& text) {
        // An emptied reference or questioner leaves the row out (`gridSetEditText`).
        StringGrid* grid = list_.get_tempgrid();
        if (grid && text.trimmed().isEmpty() && row < grid->rowCount()) {
            // The row is unchecked before nummeren() runs, so that the numbering is made with the
            // row already left out.
            grid->setChecked(colCheck, row, false);
            QuestionList::nummeren(*grid);
        }
    };
    hooks.checkBoxClick = [this](int, int row, bool) {
        list_.checkBoxClicked(row);
    };
    hooks.doubleClick = [this](int col, int row, Qt::KeyboardModifiers) {
        // Only the questioner takes the user's name: the question editor lies a
        // few pixels inside its cell, so a double click on the cell's edge
        // lands here and must not replace the question.
        if (StringGrid* grid = list_.get_tempgrid();
            grid && row >= 1 && row < grid->rowCount() && col == colQuestioner)
            grid->setCell(col, row, list_.userName);
        if (col == colQuestion)
            placeEditor();
    };
    hooks.click = [this](int col, int row, Qt::KeyboardModifiers) {
        if (col == colRowNo && row >= 1)
            busy_ = false;
    };
    // Down on the last row, row 4 in a grid of 5, runs the same command as the menu entry for the
    // next question, with the same care for the open edit.
    hooks.keyPress = [this](QKeyEvent* event, int, int row) {
        StringGrid* grid = list_.get_tempgrid();
        if (event->key() == Qt::Key_Down && grid && row == grid->rowCount() - 1) {
            runCommand(&QuestionList::next);
            return true;
        }
        return false;
    };
    // The editor is a widget of its own and does not belong to the painted cell, so after
    // scrolling it has to be placed again or it would lie over another row.
    hooks.topLeftChanged = [this](int, int) {
        if (StringGrid* grid = list_.get_tempgrid(); grid && grid->currentCol() == colQuestion)
            placeEditor();
    };
    hooks.drawCell = [this](QPainter& painter, const QRect& rect, int col, int row) {
        StringGrid* grid = list_.get_tempgrid();
        if (col != colQuestion || row < 1 || !grid || row >= grid->rowCount())
            return;
        // The cell holds RTF; show the text it stands for.
        painter.save();
        // Covers what the grid itself painted for the cell, which is RTF source. One pixel is left
        // free on each side, so the lines around the cell stay.
        painter.fillRect(rect.adjusted(1, 1, -1, -1), gridView->palette().base());
        painter.setClipRect(rect);
        // The 5 pixels at the left and the 7 taken off the width below are those the editor gets
        // in placeEditor(), so painted and edited text keep to the same strip of the cell. A cell
        // 300 wide gives a text width of 293, and one narrower than 8 still gets a width of 1.
        painter.translate(rect.topLeft() + QPoint(5, 3));
        const QString rtf = grid->cell(colQuestion, row);
        if (!rtf.isEmpty())
            renderedQuestion(rtf, std::max(1, rect.width() - 7))->drawContents(&painter);
        painter.restore();
    };
}

Tf_vragen::~Tf_vragen() = default;

// The object name of an entry is its key: toolbar buttons find their menu entry by it through
// action(), and formatText() gets it as its argument. The menus must therefore be complete before
// the toolbar is made, and a name changed on one side only leaves the button without effect.
void Tf_vragen::buildMenus() {
    auto add = [this](QMenu* menu, const char* name, const QString& caption, auto slot) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, slot);
        return item;
    };
    // Turns a member function of QuestionList into a slot that goes through runCommand(). The
    // returned lambda holds its own copy of the pointer, since c is gone by the time the entry is
    // chosen.
    auto command = [this](QuestionList::Message (QuestionList::*c)()) {
        return [this, c] {
            runCommand(c);
        };
    };
    QMenu* vragenlijst = MainMenu1->addMenu(QStringLiteral("Vragenlijst"));
    add(vragenlijst, "Opslaan1", QStringLiteral("Opslaan"), [this] { Opslaan1Click(); });
    add(vragenlijst, "Afsluiten1", QStringLiteral("Afsluiten"), [this] { Afsluiten1Click(); });
    QMenu* bladen = MainMenu1->addMenu(QStringLiteral("Bladen"));
    add(bladen, "Nieuw2", QStringLiteral("Nieuw"), [this] { Nieuw2Click(); });
    QMenu* importeren = bladen->addMenu(QStringLiteral("Importeren"));
    add(importeren, "abladenuitbijlagenscherm1", QStringLiteral("Tabladen uit bijlagenscherm"),
        [this] { abladenuitbijlagenscherm1Click(); });
    add(importeren, "abbladenuitbijlagenschermmetonderwerpen1",
        QStringLiteral("Tabbladen uit bijlagenscherm met onderwerpen"),
        [this] { abbladenuitbijlagenschermmetonderwerpen1Click(); });
    add(bladen, "Verwijderen1", QStringLiteral("Verwijderen"), [this] { Verwijderen1Click(); });
    add(bladen, "Naamwijzigen1", QStringLiteral("Naam wijzigen"), [this] { Naamwijzigen1Click(); });
    QMenu* referenties = MainMenu1->addMenu(QStringLiteral("Referenties"));
    add(referenties, "Referentietoevoegen1", QStringLiteral("Referentie toevoegen"),
        command(&QuestionList::appendReference));
    add(referenties, "Referentietussenvoegen1", QStringLiteral("Referentie tussenvoegen"),
        command(&QuestionList::insertReference));
    add(referenties, "referentieverwijderen", QStringLiteral("Referentie verwijderen"),
        command(&QuestionList::deleteReference));
    add(referenties, "naar_boven_verplaatsen_menubutton",
        QStringLiteral("Referentie naar boven verplaatsen"), command(&QuestionList::moveUp));
    add(referenties, "naar_beneden_verplaatsen_menubutton",
        QStringLiteral("Referentie naar beneden verplaatsen"), command(&QuestionList::moveDown));
    QMenu* vragen = MainMenu1->addMenu(QStringLiteral("Vragen"));
    add(vragen, "vraag_toevoegen1", QStringLiteral("Toevoegen"),
        command(&QuestionList::appendQuestion));
    add(vragen, "Tussenvoegen1", QStringLiteral("Tussenvoegen"),
        command(&QuestionList::insertQuestion));
    add(vragen, "Vraag_verwijderen", QStringLiteral("Verwijderen"),
        command(&QuestionList::deleteQuestion));
    add(vragen, "Vraagnaarboven1", QStringLiteral("Vraag naar boven verplaatsen"),
        command(&QuestionList::moveUp));
    add(vragen, "Vraagnaarbeneden1", QStringLiteral("Vraag naar beneden verplaatsen"),
        command(&QuestionList::moveDown));
    QMenu* navigatie = MainMenu1->addMenu(QStringLiteral("Navigatie"));
    add(navigatie, "volgende_vraag_button", QStringLiteral("Volgende vraag"),
        command(&QuestionList::next));
    add(navigatie, "vorige_vraag_button", QStringLiteral("Vorige Vraag"),
        command(&QuestionList::previous));
    add(navigatie, "vraag_naar_rechts_button", QStringLiteral("Kolom rechts"),
        command(&QuestionList::columnRight));
    add(navigatie, "vraag_naar_links_button", QStringLiteral("Kolom links"),
        command(&QuestionList::columnLeft));
    QMenu* opmaak = MainMenu1->addMenu(QStringLiteral("Tekstopmaak"));
    // updateFormatButtons() looks this menu up by its name to disable it outside the question
    // column.
    opmaak->setObjectName(QStringLiteral("Tekstopmaak1"));
    // The names are string literals, so the slots may keep the bare pointers after this vector is
    // gone.
    for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
             {"bold_menubutton", "Vet"},
             {"italic_menubutton", "Cursief"},
             {"underline_menubutton", "Onderstrepen"},
             {"links_uitlijnen_menubutton", "Links uitlijnen"},
             {"centreer_menubutton", "Centreren"},
             {"rechts_uitlijnen_menubutton", "Rechts uitlijnen"}})
        add(opmaak, name, QString::fromUtf8(caption), [this, n = name] { formatText(n); });
    QMenu* exporteren = MainMenu1->addMenu(QStringLiteral("Exporteren"));
    QMenu* naar = exporteren->addMenu(QStringLiteral("Exporteren"));
    add(naar, "pdf_menubutton", QStringLiteral("Naar pdf bestand"),
        [this] { pdf_menubuttonClick(); });
    add(naar, "word_menubutton", QStringLiteral("Naar Word bestand"),
        [this] { word_menubuttonClick(); });
    add(naar, "excel_menubutton", QStringLiteral("Naar Excel bestand"),
        [this] { excel_menubuttonClick(); });
    add(naar, "Printen1", QStringLiteral("Printen"), [this] { Printen1Click(); });
    QMenu* openen = exporteren->addMenu(QStringLiteral("Vragenbestand openen"));
    add(openen, "PDFbestand1", QStringLiteral("PDF bestand"), [this] { openExport("pdf"); });
    add(openen, "Wordbestand1", QStringLiteral("Word bestand"), [this] { openExport("Word"); });
    add(openen, "Excelbestand1", QStringLiteral("Excel bestand"), [this] { openExport("Excel"); });
    add(exporteren, "versturen_menubutton", QStringLiteral("Vragenbestand versturen per e-mail"),
        [this] { versturen_menubuttonClick(); });
    add(MainMenu1->addMenu(QStringLiteral("Help")), "Help2", QStringLiteral("Help"),
        [this] { main_.showHelp(700); });
    // Opening a menu first writes the open edit into its cell.
    for (QAction* top : MainMenu1->actions())
        if (QMenu* menu = top->menu())
            connect(menu, &QMenu::aboutToShow, this, [this] { data_zekeren(); });

    auto* toolbar = new QToolBar(this);
    // A plain button triggers the menu entry of the same name, so both take one path. A toggle
    // button is left unconnected here; it is connected to formatText() further down, where its
    // checked state can matter.
    const auto button = [&](const char* name, const QString& hint, bool toggle = false) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setText(hint);
        b->setAutoRaise(true);
        b->setCheckable(toggle);
        // Keys are for the sheet: a space typed after a message must never
        // press a button (store the list, close the window).
        b->setFocusPolicy(Qt::NoFocus);
        toolbar->addWidget(b);
        if (!toggle && action(name))
            connect(b, &QToolButton::clicked, action(name), &QAction::trigger);
        return b;
    };
    button("Opslaan1", QStringLiteral("vragenlijst opslaan"));
    button("Afsluiten1", QStringLiteral("vragenlijst sluiten"));
    button("Referentietoevoegen1", QStringLiteral("referentie toevoegen"));
    button("Referentietussenvoegen1", QStringLiteral("referentie tussenvoegen"));
    button("referentieverwijderen", QStringLiteral("referentie verwijderen"));
    button("naar_boven_verplaatsen_menubutton",
           QStringLiteral("referentie/vraag naar boven verplaatsen"));
    button("naar_beneden_verplaatsen_menubutton",
           QStringLiteral("referentie/vraag naar beneden verplaatsen"));
    button("vraag_toevoegen1", QStringLiteral("vraag toevoegen"));
    button("Tussenvoegen1", QStringLiteral("vraag tussenvoegen"));
    button("Vraag_verwijderen", QStringLiteral("vraag verwijderen"));
    button("volgende_vraag_button", QStringLiteral("volgendereferentie/vraag"));
    button("vorige_vraag_button", QStringLiteral("vorige referentie/vraag"));
    button("vraag_naar_rechts_button", QStringLiteral("kolom rechts"));
    button("vraag_naar_links_button", QStringLiteral("kolom links"));
    bold_menubutton = button("bold_toolbutton", QStringLiteral("vet"), true);
    italic_menubutton = button("italic_toolbutton", QStringLiteral("cursief"), true);
    underline_menubutton = button("underline_toolbutton", QStringLiteral("onderstrepen"), true);
    bulletsbutton = button("bulletsbutton", QStringLiteral("opsommingstekens"), true);
    // Bold passes the name of the menu entry, so formatText() turns over the weight found at the
    // cursor. Italic and underline pass names ending in toolbutton, for which it takes over the
    // state the button shows.
    connect(bold_menubutton, &QToolButton::clicked, this,
            [this] { formatText("bold_menubutton"); });
    connect(italic_menubutton, &QToolButton::clicked, this,
            [this] { formatText("italic_toolbutton"); });
    connect(underline_menubutton, &QToolButton::clicked, this,
            [this] { formatText("underline_toolbutton"); });
    connect(bulletsbutton, &QToolButton::clicked, this, [this] { formatText("bulletsbutton"); });
    FontName = new QComboBox(toolbar);
    FontName->setToolTip(QStringLiteral("font naam"));
    FontName->setFixedWidth(133);
    FontName->setFocusPolicy(Qt::ClickFocus);
    QStringList families = QFontDatabase::families();
    families.sort();
    FontName->addItems(families);
    FontName->setCurrentText(QStringLiteral("Arial"));
    toolbar->addWidget(FontName);
    FontSize = new QComboBox(toolbar);
    FontSize->setToolTip(QStringLiteral("font grootte"));
    FontSize->setEditable(true);
    FontSize->setFocusPolicy(Qt::ClickFocus);
    FontSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                        "30", "36", "48", "72"});
    FontSize->setCurrentText(QStringLiteral("10"));
    toolbar->addWidget(FontSize);
    // textActivated comes from a choice by the user, not from setCurrentText() or
    // setCurrentIndex(). That lets updateFormatButtons() and cellChanged() show a font in these
    // lists without applying it to the text.
    connect(FontName, &QComboBox::textActivated, this, [this] { FontNameClick(); });
    connect(FontSize, &QComboBox::textActivated, this, [this] { FontSizeChange(); });
    button("pdf_menubutton", QStringLiteral("PDF"));
    button("word_menubutton", QStringLiteral("Word"));
    button("excel_menubutton", QStringLiteral("Excel"));
    button("Printen1", QStringLiteral("vragenlijst printen"));
    button("versturen_menubutton", QStringLiteral("vragenlijst versturen per e-mail"));
    // The cast holds because the constructor installs a QVBoxLayout before it calls this method.
    static_cast<QVBoxLayout*>(layout())->addWidget(toolbar);
    main_.ProcessMenu(MainMenu1);
}

// Entries are children of their menus, not of the bar, so this relies on findChild() searching
// through all levels. An unknown name gives null, which the toolbar code tests before connecting.
QAction* Tf_vragen::action(const char* name) const {
    return MainMenu1->findChild<QAction*>(QString::fromLatin1(name));
}

// A window can be shown more than once; only the first time may load, or the stored list would
// replace sheets that are being worked on.
void Tf_vragen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!opened_)
        FormActivate();
}

void Tf_vragen::FormActivate() {
    if (opened_)
        return;
    // Set before the reading and the messages below, so that a show event coming in meanwhile does
    // not start a second load.
    opened_ = true;
    resize(784, height());
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && height() > screen->availableGeometry().height())
        resize(width(), screen->availableGeometry().height());
    list_.userName = core::SettingsFile(main_.configuration().settingsFile()).local().gebruiker;
    const QuestionListStore store(main_.database(), main_.session().login_contractor_keyno);
    QString text;
    try {
        text = store.load(main_.session().open_project_keyno);
        // Keeps the text exactly as it was read, not as storeQuestionList() would write it,
        // because saving uses it to find out whether another user has stored a list since.
        stored_ = OwnText(text);
    } catch (const platform::DatabaseError& error) {
        // An empty window must not be stored over the list it could not read.
        loadFailed_ = true;
        main_.info(QStringLiteral("de vragenlijst kon niet gelezen worden: ") + error.message());
    }
    if (!text.isEmpty()) {
        main_.bevriezen();
        // Calls ontdooien() on each way out of this block, also when loading the list throws.
        const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
        loadQuestionList(list_, text);
    }
    // The list is written out again instead of taking the text that was read, since the two can
    // differ without any edit: a list in the first form has no version line, but its new text
    // starts with one. Compared with the text read, an untouched window would count as changed.
    shown_ = storeQuestionList(list_);
    showSheet();
    // shown_ was made while the unread lines were still in the list. Clearing them here makes the
    // next comparison differ, so removing them counts as a change and closing asks about it.
    if (const qsizetype unread = list_.unreadLines.size(); unread > 0) {
        const QString count =
            unread == 1
                ? QStringLiteral("1 regel van de opgeslagen vragenlijst kon")
                : QStringLiteral("%1 regels van de opgeslagen vragenlijst konden").arg(unread);
        if (main_.informatie_vraag(count + QStringLiteral(" niet gelezen worden; ze blijven bij "
                                                          "het opslaan bewaard.\nWilt U deze "
                                                          "regels bij het opslaan verwijderen?"),
                                   platform::BoxButton::No) == QStringLiteral("yes"))
            list_.unreadLines.clear();
    }
}

// Put together at each call, so a later export carries the settings, project name and date of that
// moment.
QuestionHeading Tf_vragen::heading() const {
    return {core::SettingsFile(main_.configuration().settingsFile()).local().bedrijfsnaam,
            main_.projectInfo().project_name, platform::formatShortDate(QDate::currentDate())};
}

// Brings edits that are still in a widget into the list and leaves the current cell where it was.
// Code that reads or changes list_ as a whole calls this first. Without a sheet it does nothing.
void Tf_vragen::data_zekeren() {
    StringGrid* grid = list_.get_tempgrid();
    if (!grid)
        return;
    const int row = grid->currentRow();
    // The row test is needed because the editor keeps the text of the row it was loaded for; if
    // the current row has moved on and the editor has not yet followed, its text must not go into
    // the new row.
    if (grid->currentCol() == colQuestion && temprich->isVisible() && editorRow_ == row)
        list_.questionEdited(row, platform::writeRtf(*temprich->document()));
    // Moving the current cell away and back finishes an open edit of the
    // reference or the questioner.
    if (grid->currentCol() == colReference || grid->currentCol() == colQuestioner) {
        const int col = grid->currentCol();
        // Both moves below would otherwise reach cellChanged(), which would hide the editor and
        // place it again for a cell the user never chose.
        busy_ = true;
        grid->setCurrentCell(col == colReference ? colQuestioner : colReference, row);
        grid->setCurrentCell(col, row);
        busy_ = false;
    }
}

// Builds the strip anew from the list. QTabBar reports a changed current tab while tabs are
// removed and added, and without busy_ those passing indexes would be selected in the list. Since
// the handler is silenced that way, TabSet1Change() is called by hand at the end.
void Tf_vragen::showSheet() {
    busy_ = true;
    // The tab strip follows the list's tabs.
    while (TabSet1->count() > 0)
        TabSet1->removeTab(0);
    for (const QString& caption : list_.tabs())
        TabSet1->addTab(widgets::captionOf(caption));
    if (list_.selectedTab() >= 0)
        TabSet1->setCurrentIndex(list_.selectedTab());
    busy_ = false;
    TabSet1Change();
}

void Tf_vragen::TabSet1Change() {
    hideEditor();
    // Without this, going from row 1 of one sheet to row 1 of the next would look like no change
    // to placeEditor(): the old question would stay in the editor, and the next key would write it
    // into the new sheet.
    editorRow_ = -1;
    StringGrid* grid = list_.get_tempgrid();
    // When the selected tab yields no grid, the last sheet is shown. placeEditor() asks
    // get_tempgrid() itself, so in that case the editor stays hidden.
    if (!grid && list_.sheetCount() > 0 && list_.selectedTab() >= 0)
        grid = &list_.sheet(list_.sheetCount() - 1);
    gridView->setVisible(grid != nullptr);
    // Handing over emptyGrid() makes the view let go of a sheet that has just been removed.
    gridView->setGrid(grid ? grid : &emptyGrid());
    if (!grid)
        return;
    placeEditor();
    // Typing goes where the sheet starts: the question, or the reference.
    if (!temprich->isVisible() && isVisible())
        gridView->setFocus();
}

// Lays the editor over the question of the current row, or hides it when the current cell is no
// question. The text is loaded only when the row differs from editorRow_; for the same row just
// the position and size are renewed, so scrolling does not disturb the text or the cursor.
void Tf_vragen::placeEditor() {
    StringGrid* grid = list_.get_tempgrid();
    if (!grid || grid->currentCol() != colQuestion || grid->currentRow() < 1 ||
        grid->currentRow() >= grid->rowCount()) {
        hideEditor();
        editorRow_ = -1;
        updateFormatButtons();
        return;
    }
    const int row = grid->currentRow();
    const int top = gridView->rowViewportPosition(row);
    // A negative top means that the row starts above the viewport. The editor is not opened on
    // such a row, but one already in use there stays and moves along with it.
    if (top < 0 && editorRow_ != row) {
        hideEditor();
        return;
    }
    // Loading a question and setting the size make the editor send the same signals as typing
    // does. Without the locks, the text just read would be written back to its cell as an edit and
    // the row height would be worked out again.
    resizeLock_ = true;
    changeLock_ = true;
    if (editorRow_ != row) {
        const QString rtf = grid->cell(colQuestion, row);
        // An empty cell or unreadable RTF clears the editor, so that the question of the previous
        // row does not stay behind in it.
        if (rtf.isEmpty() || !platform::readRtf(rtf, *temprich->document()))
            temprich->clear();
        editorRow_ = row;
    }
    // The height less 6 has to agree with editorSizeChanged(): a row of 31 gives an editor of 25
    // in both places. std::max keeps a very small row or column from giving a size of zero or
    // less.
    temprich->setGeometry(gridView->columnViewportPosition(colQuestion) + 5, top + 5,
                          std::max(1, grid->colWidth(colQuestion) - 7),
                          std::max(1, grid->rowHeight(row) - 6));
    changeLock_ = false;
    resizeLock_ = false;
    temprich->show();
    temprich->raise();
    if (isVisible())
        temprich->setFocus();
    updateFormatButtons();
}

// Hides the widget but leaves its text and editorRow_ as they are. A caller that goes to another
// row or sheet has to set editorRow_ to -1 itself.
void Tf_vragen::hideEditor() {
    // The keys that went to the editor go to the grid; otherwise the focus
    // would pass on to whatever widget comes next.
    if (focusWidget() == temprich && gridView->isVisible())
        gridView->setFocus();
    temprich->hide();
}

// The arguments are not used, because placeEditor() reads the new position from the grid. Moves
// made by data_zekeren() and by the list commands are skipped through busy_; runCommand() places
// the editor itself afterwards.
void Tf_vragen::cellChanged(int, int) {
    if (busy_)
        return;
    StringGrid* grid = list_.get_tempgrid();
    if (!grid || grid->currentCol() == colCheck)
        return;
    // The question left was written into its cell as it was typed.
    hideEditor();
    // Makes placeEditor() load the cell again even when the row stays the same, as on the way from
    // the questioner back to the question.
    editorRow_ = -1;
    placeEditor();
    // Outside the question the font lists show the grid's own font.
    if (!temprich->isVisible()) {
        FontName->setCurrentText(gridView->font().family());
        FontSize->setCurrentIndex(
            FontSize->findText(QString::number(gridView->font().pointSize())));
    }
}

// The text goes to editorRow_, the row it was loaded from. The tests keep it out of the list while
// placeEditor() is loading, while the current cell is in another column, and when the row no
// longer exists.
void Tf_vragen::editorTextChanged() {
    StringGrid* grid = list_.get_tempgrid();
    if (changeLock_ || !grid || grid->currentCol() != colQuestion || editorRow_ < 1 ||
        editorRow_ >= grid->rowCount())
        return;
    list_.questionEdited(editorRow_, platform::writeRtf(*temprich->document()));
}

void Tf_vragen::editorSizeChanged() {
    StringGrid* grid = list_.get_tempgrid();
    if (resizeLock_ || !grid || editorRow_ < 1 || editorRow_ >= grid->rowCount())
        return;
    // The row grows with its question, and shrinks back to the default height.
    int h = static_cast<int>(std::ceil(temprich->document()->size().height()));
    // 22 is the least height and gets no margin; anything higher gets 8 pixels extra. A document
    // 15 high gives 22, one of exactly 22 stays 22, and one of 22.4 is rounded up to 23 and
    // becomes 31.
    h = h < 22 ? 22 : (h > 22 ? h + 8 : h);
    // Resizing the editor can change the size of its document again; the lock keeps this method
    // from being entered a second time from its own work.
    resizeLock_ = true;
    // This height does not just serve the screen: storeQuestionList() writes the height of each
    // row into the stored text.
    grid->setRowHeight(editorRow_, h);
    temprich->resize(temprich->width(), h - 6);
    resizeLock_ = false;
}

// Watches three kinds of widget: the viewport, to find line editors as they appear; those line
// editors, to limit their text; and the question editor, to catch Tab. Returning true keeps the
// key from the widget it was meant for.
bool Tf_vragen::eventFilter(QObject* watched, QEvent* event) {
    // ChildPolished is used because at ChildAdded the child may not be fully constructed and the
    // cast to QLineEdit would fail. A line editor that is polished again does not get the filter
    // twice, since Qt replaces an earlier installation of the same filter.
    if (watched == gridView->viewport() && event->type() == QEvent::ChildPolished) {
        auto* child = static_cast<QChildEvent*>(event)->child();
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            edit->installEventFilter(this);
        return QDialog::eventFilter(watched, event);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(watched);
        edit && edit->parent() == gridView->viewport() && event->type() == QEvent::KeyPress) {
        // A reference or questioner stays within one line of its column.
        const auto* key = static_cast<QKeyEvent*>(event);
        StringGrid* grid = list_.get_tempgrid();
        // In a column 100 wide, a text of 94 pixels with the new key still fits and one of 95 is
        // refused. With a selection the key is let through, as it replaces text instead of only
        // adding to it.
        if (grid && widgets::keyWritesText(*key) && edit->selectedText().isEmpty() &&
            edit->fontMetrics().horizontalAdvance(edit->text() + key->text()) >
                grid->colWidth(grid->currentCol()) - 6)
            return true;
        return QDialog::eventFilter(watched, event);
    }
    if (watched == temprich && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool writesTab = key->key() == Qt::Key_Tab &&
                               widgets::keyWritesText(*key, widgets::TextTarget::LinesAndTabs);
        // Qt reports Shift with Tab as a key of its own, Key_Backtab, so it needs a separate test.
        // Together with Ctrl or Alt it is left to the editor.
        const bool backTab = key->key() == Qt::Key_Backtab &&
                             !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (writesTab || backTab) {
            // Tab leaves the question for the next cell as it leaves every
            // other cell, instead of putting a tab into the question and
            // the keys after it with it (AltGr with Tab as well); the
            // question is in its cell already.
            gridView->setFocus();
            // The grid gets a new event with the same key and modifiers, and the original ends
            // here. The focus is given to the grid beforehand, because the move may open the
            // editor on another question, which then takes the focus for itself; in the other
            // order the grid would take it away again.
            QKeyEvent move(key->type(), key->key(), key->modifiers());
            QCoreApplication::sendEvent(gridView, &move);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Answers for the row in the editor, not for the current cell. Without a sheet or an existing row
// there is nothing to refuse, so the answer is yes; otherwise the list decides.
bool Tf_vragen::questionTakesText() const {
    const StringGrid* grid = list_.get_tempgrid();
    return !grid || editorRow_ < 1 || editorRow_ >= grid->rowCount() ||
           list_.takesQuestion(editorRow_);
}

void Tf_vragen::refuseQuestionText() {
    // Asked again: a refusal told after a drop comes a moment after it.
    if (questionTakesText())
        return;
    if (const QuestionList::Message refusal = list_.refuseWithoutReference(editorRow_)) {
        main_.info(*refusal);
        // Whatever cell is current after the refusal, the editor is made to match it.
        placeEditor();
    }
}

// The common path of the commands on rows and cells: finish the open edit, run the command, tell a
// refusal, then place the editor anew. A command that returns no message counts as carried out.
void Tf_vragen::runCommand(QuestionList::Message (QuestionList::*command)()) {
    data_zekeren();
    // Set after data_zekeren(), not before it, because that method leaves busy_ false when it has
    // finished a line edit. While it is set, moves of the current cell by the command do not reach
    // the editor.
    busy_ = true;
    const QuestionList::Message refusal = (list_.*command)();
    busy_ = false;
    if (refusal)
        main_.info(*refusal);
    hideEditor();
    // The command may have moved, added or removed rows, so the same number can now stand for
    // another question: once row 3 has moved up, row 3 holds what was in row 2. Forgetting the row
    // makes placeEditor() read the cell again.
    editorRow_ = -1;
    if (StringGrid* grid = list_.get_tempgrid())
        gridView->setGrid(grid);
    placeEditor();
}

// Returns true only when the list has been stored. done() passes this method on as the way to
// save, so the result also decides about closing. The checks come before the database is touched.
bool Tf_vragen::Opslaan1Click() {
    data_zekeren();
    if (list_.sheetCount() == 0) {
        main_.info(QStringLiteral("er zijn nog geen vragen aanwezig"));
        return false;
    }
    if (loadFailed_) {
        main_.info(QStringLiteral("de vragenlijst kan niet opgeslagen worden: de opgeslagen "
                                  "vragenlijst kon bij het openen niet gelezen worden"));
        return false;
    }
    const QuestionListStore store(main_.database(), main_.session().login_contractor_keyno);
    const QString text = storeQuestionList(list_);
    ProjectText::Saved saved = ProjectText::Saved::Yes;
    try {
        // stored_ is handed over as an OwnText, in which save() keeps what this window knows to be
        // stored. That is what a list stored by another user is recognised by.
        saved = store.save(main_.session().open_project_keyno, stored_, text);
    } catch (const platform::DatabaseError& error) {
        main_.info(QStringLiteral("de vragenlijst is niet opgeslagen: ") + error.message());
        return false;
    }
    // The sheets keep what the user entered, whatever became of it.
    const ProjectText::SaveTexts texts{
        QStringLiteral("de vragenlijst"),
        QStringLiteral("De vragenlijst van dit project is intussen door een ander opgeslagen; "
                       "deze vragenlijst is niet opgeslagen en staat nog in het scherm. Open de "
                       "vragenlijst opnieuw om de opgeslagen vragen te zien."),
        QStringLiteral("de vragenlijst is niet opgeslagen: het project staat niet meer in de "
                       "database")};
    if (const std::optional<QString> message = ProjectText::told(saved, texts))
        main_.info(*message);
    // Whether there is something to tell and whether the list was stored are two separate
    // questions; the return value depends on this one alone.
    if (!ProjectText::isStored(saved))
        return false;
    // Reached only after a successful save, and set to the very text that was stored. After a
    // failure shown_ keeps its old value, so the list still counts as changed and closing asks
    // again.
    shown_ = text;
    return true;
}

void Tf_vragen::Afsluiten1Click() {
    done(platform::Dialogs::ResultCancel);
}

// The menu entry, Escape and the window's close button all end here, since QDialog sends its own
// ways of closing through done(). Returning without calling the base class keeps the window open.
void Tf_vragen::done(int result) {
    data_zekeren();
    // A change is found by comparing whole stored texts, so check marks, row heights and the order
    // of tabs count as well as the words. Before the first load there is no shown_ to compare
    // with, and the window closes without a question.
    if (opened_ && !widgets::mayCloseAfterAsking(storeQuestionList(list_) != shown_,
                                                 [this] { return Opslaan1Click(); }))
        return;
    QDialog::done(result);
}

void Tf_vragen::Nieuw2Click() {
    data_zekeren();
    widgets::Tf_naam naam(main_.configuration().subfolder(QStringLiteral("onderleggers")),
                          main_.windowServices(), this);
    naam.Tag = 1;
    naam.namenlijst = list_.tabs();
    if (platform::Dialogs::execModal(naam) != platform::Dialogs::ResultOk)
        return;
    const QString name = naam.Edit1->text();
    // A name may occur once only, because storeQuestionList() finds the tab of a sheet by its
    // name: two sheets of one name would both be stored with the index of the first such tab.
    if (name.isEmpty() || list_.hasName(name))
        return;
    list_.newSheet(name);
    showSheet();
}

namespace {
// Follows the tabs, not the order in which the grids are kept, and passes over a tab without a
// grid. The pointers still belong to the project and are good only as long as it keeps those
// grids.
std::vector<const StringGrid*> projectGridsInTabOrder(project::OpenProject& project) {
    std::vector<const StringGrid*> grids;
    const project::ProjectGrids& tabgrids = project.tabgrids;
    for (int t = 0; t < tabgrids.tabs().size(); ++t)
        if (const StringGrid* grid = tabgrids.gridOfTab(t))
            grids.push_back(grid);
    return grids;
}
} // namespace

void Tf_vragen::abladenuitbijlagenscherm1Click() {
    importFromProjectGrids(
        false, QStringLiteral("er zijn nog geen tabs in het documentencherm aangemaakt"));
}

void Tf_vragen::abbladenuitbijlagenschermmetonderwerpen1Click() {
    importFromProjectGrids(
        true, QStringLiteral("er zijn nog geen tabs in het bijlagenscherm aangemaakt"));
}

void Tf_vragen::importFromProjectGrids(bool withTopics, const QString& noTabsText) {
    data_zekeren();
    const auto grids = projectGridsInTabOrder(main_.project());
    // Tested before the question about replacing, so that nobody is asked to give up sheets when
    // there is nothing to put in their place.
    if (grids.empty()) {
        main_.info(noTabsText);
        return;
    }
    if (list_.sheetCount() > 0 &&
        main_.info_vraag(QStringLiteral(
            "de bestaande bladen worden vervangen, wilt U doorgaan?")) != QStringLiteral("yes"))
        return;
    list_.importFromProjectGrids(grids, withTopics);
    showSheet();
}

void Tf_vragen::Verwijderen1Click() {
    data_zekeren();
    if (!list_.get_tempgrid())
        return;
    if (main_.info_vraag(QStringLiteral("weet U zeker dat U blad ") +
                         list_.tabs().value(list_.selectedTab()) +
                         QStringLiteral(" wilt verwijderen?")) == QStringLiteral("no"))
        return;
    // Done before the sheet goes, because the text in the editor belongs to it. With editorRow_ at
    // -1, a late signal from the editor finds no row to write to in the sheet that comes next.
    hideEditor();
    editorRow_ = -1;
    list_.removeCurrentSheet();
    showSheet();
}

void Tf_vragen::Naamwijzigen1Click() {
    data_zekeren();
    if (!list_.get_tempgrid())
        return;
    widgets::Tf_naam naam(main_.configuration().subfolder(QStringLiteral("onderleggers")),
                          main_.windowServices(), this);
    naam.setWindowTitle(QStringLiteral("nieuwe naam tabblab opgeven"));
    naam.Tag = 1;
    naam.namenlijst = list_.tabs();
    if (platform::Dialogs::execModal(naam) != platform::Dialogs::ResultOk)
        return;
    const QString name = naam.Edit1->text();
    if (name.isEmpty() || list_.hasName(name))
        return;
    list_.renameCurrentSheet(name);
    // Sheets and tabs stay where they are, so setting this one caption is enough and the strip
    // need not be built again.
    TabSet1->setTabText(list_.selectedTab(), widgets::captionOf(name));
}

void Tf_vragen::updateFormatButtons() {
    const bool inQuestion = temprich->isVisible();
    for (QToolButton* b : {bold_menubutton, italic_menubutton, underline_menubutton, bulletsbutton})
        b->setEnabled(inQuestion);
    if (QMenu* menu = MainMenu1->findChild<QMenu*>(QStringLiteral("Tekstopmaak1")))
        menu->setEnabled(inQuestion);
    // Outside the question the font lists are left alone; cellChanged() fills them with the grid's
    // own font.
    if (!inQuestion)
        return;
    const QTextCharFormat format = temprich->currentCharFormat();
    // setChecked() does not raise clicked, the signal formatText() is connected to, so showing the
    // format does not apply it.
    bold_menubutton->setChecked(format.fontWeight() >= QFont::Bold);
    italic_menubutton->setChecked(format.fontItalic());
    underline_menubutton->setChecked(format.fontUnderline());
    bulletsbutton->setChecked(temprich->textCursor().currentList() != nullptr);
    // A size of 0 means that the text has none of its own; 10, the size of the editor's font, is
    // shown then. A size of 10.5 is shown as 11, and one missing from the list, such as 13, leaves
    // no entry selected.
    const int size = qRound(format.fontPointSize() > 0 ? format.fontPointSize() : 10);
    FontSize->setCurrentIndex(FontSize->findText(QString::number(size)));
    if (!format.fontFamilies().toStringList().isEmpty())
        FontName->setCurrentText(format.fontFamilies().toStringList().first());
}

// Serves the menu entries and the toolbar buttons, told apart by name. Bold, italic and underline
// fill a character format that is merged at the end; bullets and alignment work on paragraphs and
// return before that.
void Tf_vragen::formatText(const char* name) {
    const QString n = QString::fromLatin1(name);
    if (n != QStringLiteral("bulletsbutton")) {
        data_zekeren();
        if (!temprich->isVisible()) {
            main_.info(QStringLiteral("U kunt deze optie alleen in de vragenkolom gebruiken"));
            return;
        }
    }
    // Starts empty and gets a single property, so that merging it leaves the font, size and other
    // properties of the selected text as they are.
    QTextCharFormat format;
    QTextCursor cursor = temprich->textCursor();
    if (n == QStringLiteral("bold_menubutton")) {
        // The format at the cursor decides for the whole selection, also when bold and normal text
        // are mixed in it.
        format.setFontWeight(temprich->currentCharFormat().fontWeight() >= QFont::Bold
                                 ? QFont::Normal
                                 : QFont::Bold);
    } else if (n.startsWith(QStringLiteral("italic"))) {
        // The menu entry toggles; the button sets what it shows.
        format.setFontItalic(n.endsWith(QStringLiteral("toolbutton"))
                                 ? italic_menubutton->isChecked()
                                 : !temprich->currentCharFormat().fontItalic());
    } else if (n.startsWith(QStringLiteral("underline"))) {
        format.setFontUnderline(n.endsWith(QStringLiteral("toolbutton"))
                                    ? underline_menubutton->isChecked()
                                    : !temprich->currentCharFormat().fontUnderline());
    } else if (n == QStringLiteral("bulletsbutton")) {
        // The click has already turned the button over, so its state is what the user wants, not
        // what the paragraph has now. The cursor is a copy, but its changes go straight into the
        // document.
        if (bulletsbutton->isChecked()) {
            cursor.createList(QTextListFormat::ListDisc);
        } else if (QTextList* list = cursor.currentList()) {
            list->remove(cursor.block());
            // QTextList::remove() passes the indent of the list on to the paragraph, so without
            // setting it to 0 the text would stay shifted after losing its bullet.
            QTextBlockFormat plain = cursor.blockFormat();
            plain.setIndent(0);
            cursor.setBlockFormat(plain);
        }
        return;
    } else {
        // Whatever name gets this far is taken as an alignment; one that starts with neither
        // centreer nor rechts aligns left.
        const Qt::Alignment align = n.startsWith(QStringLiteral("centreer")) ? Qt::AlignHCenter
                                    : n.startsWith(QStringLiteral("rechts")) ? Qt::AlignRight
                                                                             : Qt::AlignLeft;
        temprich->setAlignment(align);
        return;
    }
    temprich->mergeCurrentCharFormat(format);
    // A menu entry does not change the toolbar buttons itself, so they are brought in line with
    // the new format here.
    updateFormatButtons();
}

// In a question the font goes to the selection, or to what is typed next. In the reference or
// questioner column it changes the font of the whole grid view, which is not part of the stored
// list.
void Tf_vragen::FontNameClick() {
    if (temprich->isVisible()) {
        QTextCharFormat format;
        format.setFontFamilies({FontName->currentText()});
        temprich->mergeCurrentCharFormat(format);
        return;
    }
    StringGrid* grid = list_.get_tempgrid();
    if (grid && (grid->currentCol() == colReference || grid->currentCol() == colQuestioner)) {
        QFont font = gridView->font();
        font.setFamily(FontName->currentText());
        gridView->setFont(font);
    }
}

void Tf_vragen::FontSizeChange() {
    bool whole = false;
    const int size = FontSize->currentText().toInt(&whole);
    if (temprich->isVisible()) {
        // The size can be typed freely, so "abc", "10.5", 0 and 401 all come by here. They are
        // refused, and the list shows the size of the text at the cursor again.
        if (!whole || size <= 0 || size > 400) {
            updateFormatButtons();
            return;
        }
        QTextCharFormat format;
        format.setFontPointSize(size);
        temprich->mergeCurrentCharFormat(format);
        return;
    }
    StringGrid* grid = list_.get_tempgrid();
    if (whole && size > 0 && size <= 400 && grid &&
        (grid->currentCol() == colReference || grid->currentCol() == colQuestioner)) {
        QFont font = gridView->font();
        font.setPointSize(size);
        gridView->setFont(font);
    }
}

// Gives the message itself, so a caller only has to stop when the answer is false.
bool Tf_vragen::vragen_aanwezig() {
    if (hasCheckedQuestions(list_))
        return true;
    main_.info(QStringLiteral("er zijn nog geen vragen ingevoerd"));
    return false;
}

void Tf_vragen::exportTo(const char* kind) {
    data_zekeren();
    if (!vragen_aanwezig())
        return;
    const QuestionExportFiles files =
        questionExportFiles(main_.configuration(), main_.projectInfo().project_name);
    if (!files.ok()) {
        main_.info(files.error);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    data_zekeren();
    const QuestionHeading head = heading();
    const QuestionPrintModel model = printgrid_initieren(list_, head);
    const QString k = QString::fromLatin1(kind);
    // Anything other than "pdf" or "Word", in exactly that spelling, is taken as Excel.
    // openExport() uses the same words, so both arrive at the same file.
    const QString path = k == u"pdf" ? files.pdf : k == u"Word" ? files.docx : files.xlsx;
    const QString error = k == u"pdf"    ? writeQuestionPdf(model, path)
                          : k == u"Word" ? writeQuestionDocx(model, head, path)
                                         : writeQuestionXlsx(model, head, path);
    // Restored before the message, which would otherwise appear under the waiting cursor. Override
    // cursors are stacked, so each one set needs exactly one restore.
    QGuiApplication::restoreOverrideCursor();
    main_.info(error.isEmpty() ? widgets::writtenFileMessage(
                                     QStringLiteral("het vragenbestand is aangemaakt"), path)
                               : error);
}

void Tf_vragen::pdf_menubuttonClick() {
    exportTo("pdf");
}

void Tf_vragen::word_menubuttonClick() {
    exportTo("Word");
}

void Tf_vragen::excel_menubuttonClick() {
    exportTo("Excel");
}

void Tf_vragen::Printen1Click() {
    data_zekeren();
    if (!list_.get_tempgrid() && !vragen_aanwezig())
        return;
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        main_.info(QStringLiteral("er is geen printer aanwezig"));
        return;
    }
    // Prints straight to the default printer without asking for one, on A4 whatever paper that
    // printer is set to.
    QPrinter device(printer, QPrinter::HighResolution);
    device.setPageSize(QPageSize(QPageSize::A4));
    if (platform::printTable(questionPrintTable(printgrid_initieren(list_, heading())), device) ==
        0)
        main_.info(QStringLiteral("de vragenlijst kon niet geprint worden"));
}

// Works out the paths anew from the present configuration and project name, as exportTo() does,
// instead of remembering what was written. A file from an earlier session is therefore found too,
// as long as those still give the same path.
void Tf_vragen::openExport(const char* kind) {
    const QuestionExportFiles files =
        questionExportFiles(main_.configuration(), main_.projectInfo().project_name);
    const QString k = QString::fromLatin1(kind);
    const QString path = k == u"pdf" ? files.pdf : k == u"Word" ? files.docx : files.xlsx;
    if (!files.ok() || !QFileInfo(path).isFile()) {
        main_.info(QStringLiteral("er is nog geen %1 vragenbestand aangemaakt").arg(k));
        return;
    }
    if (!platform::Shell().openFile(path))
        main_.info(QStringLiteral("het bestand %1 kan niet geopend worden").arg(path));
}

void Tf_vragen::versturen_menubuttonClick() {
    // The mail dialog is given this window, so the open edit has to be in the list before it
    // starts.
    data_zekeren();
    Tf_vragen_versturen mail(main_, this);
    platform::Dialogs::execModal(mail);
}

} // namespace tender
