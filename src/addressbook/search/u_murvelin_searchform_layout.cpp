// The controls of the search screen and where they sit; what they do is in
// u_murvelin_searchform.cpp.
#include "addressbook/search/u_murvelin_searchform.h"

#include "widgets/MainWindowServices.h"
#include "widgets/SuggestionListKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace addressbook {

namespace {

// The first item added becomes the current one, so the order of items sets the start value: "en"
// for ComboBox4, "geen" for ComboBox45. Callers connect their signals after this returns, so
// filling the box runs no handler.
QComboBox* choices(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// Read-only stops typing, not code: setText and clear still work on such a field. The text is a
// summary of values picked in a panel, so a user can't bring it out of step with the list behind
// it.
QLineEdit* readOnlyField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

QToolButton* smallButton(QWidget* parent, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

} // namespace

// The panel is a child of the dialog but joins no layout, so it floats at fixed coordinates and
// keeps them when the dialog is resized. Mind the order of arguments: top comes before left here,
// while setGeometry wants left first. The names panel is made with 72, 288 and so sits at x 288, y
// 72.
QFrame* Tf_murvelin_searchform::makePanel(const QString& title, int top, int left, int width,
                                          int height) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    // A child widget does not paint its own background by default. Without this the fields under
    // the panel would show through it.
    panel->setAutoFillBackground(true);
    panel->setGeometry(left, top, width, height);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 4);
    auto* bar = new QWidget(panel);
    // The style sheet is inherited by the label and the button made below with bar as parent, so
    // both get the same colours.
    bar->setStyleSheet(QStringLiteral("background-color: #000080; color: white;"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 1, 1, 1);
    // The stretch factor 1 gives the title the spare width and pushes the close button to the
    // right edge.
    barLayout->addWidget(new QLabel(title, bar), 1);
    auto* close = new QToolButton(bar);
    // Each panel's button gets this same name, so look it up with findChild on the panel itself; a
    // search from the dialog could return the button of another panel. The click is connected by
    // the caller, because closing does something different per panel.
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QStringLiteral("x"));
    close->setAutoRaise(true);
    barLayout->addWidget(close);
    layout->addWidget(bar);
    // Hidden explicitly, otherwise the panel would appear together with the dialog when that is
    // first shown.
    panel->hide();
    return panel;
}

// Meant to run once per dialog: it creates the widgets behind the public pointers, which are null
// until then, and a second QVBoxLayout on the same dialog would be refused by Qt. Start values are
// set before signals are connected, so building runs no change handlers. The lambdas capture this
// and read the members when they run, which is why some may name widgets that are created further
// down.
void Tf_murvelin_searchform::buildControls() {
    auto* menuBar = new QMenuBar(this);
    auto* toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(16, 16));
    QMenu* opties = menuBar->addMenu(QStringLiteral("Opties"));
    // Makes two separate actions for one command, a toolbar button and a menu entry, both
    // connected to a copy of run. Only the toolbar action is named and returned, so disabling or
    // hiding the returned pointer leaves the menu entry as it was. The hint is the text of the
    // toolbar action, which Qt also uses as its tooltip.
    const auto command = [&](QMenu* menu, const QString& caption, const char* name,
                             const QString& hint, int icon, auto run) {
        QAction* button = toolBar->addAction(services_.image(icon), hint);
        button->setObjectName(QString::fromLatin1(name));
        QAction* item = menu->addAction(services_.image(icon), caption);
        for (QAction* a : {button, item})
            connect(a, &QAction::triggered, this, run);
        return button;
    };
    zoek_button = command(opties, QStringLiteral("Zoeken"), "zoek_button", QStringLiteral("zoek"),
                          29, [this] { zoek_buttonClick(); });
    // This entry does not go through command, because its toolbar counterpart has to be added
    // last, after the navigation buttons. The two are connected together below.
    QAction* close =
        opties->addAction(services_.image(16), QStringLiteral("Scherm sluiten")); // bottom of menu
    QMenu* leeg = menuBar->addMenu(QStringLiteral("Leegmaken"));
    leegmaken_button = command(leeg, QStringLiteral("Leegmaken"), "leegmaken_button",
                               QStringLiteral("leegmaken"), 9, [this] { leegmaken_buttonClick(); });
    Beeld1 = menuBar->addMenu(QStringLiteral("Beeld"));
    menubutton_eerste_activiteit = command(
        Beeld1, QStringLiteral("eerste activiteit"), "menubutton_eerste_activiteit",
        QStringLiteral("eerste activiteit"), 11, [this] { menubutton_eerste_activiteitClick(); });
    menubutton_vorige_activiteit = command(
        Beeld1, QStringLiteral("vorige activiteit"), "menubutton_vorige_activiteit",
        QStringLiteral("vorige activiteit"), 14, [this] { menubutton_vorige_activiteitClick(); });
    menubutton_volgende_activiteit =
        command(Beeld1, QStringLiteral("volgende activiteit"), "menubutton_volgende_activiteit",
                QStringLiteral("volgende activiteit"), 13,
                [this] { menubutton_volgende_activiteitClick(); });
    menubutton_laatste_activiteit = command(
        Beeld1, QStringLiteral("laatste activiteit"), "menubutton_laatste_activiteit",
        QStringLiteral("laatste activiteit"), 12, [this] { menubutton_laatste_activiteitClick(); });
    app_sluiten_button = toolBar->addAction(services_.image(16), QStringLiteral("scherm sluiten"));
    app_sluiten_button->setObjectName(QStringLiteral("app_sluiten_button"));
    // done(1) hides the dialog and makes a modal exec() return 1, which equals QDialog::Accepted.
    // A caller therefore can't read this way of closing as a cancel.
    for (QAction* a : {app_sluiten_button, close})
        connect(a, &QAction::triggered, this, [this] { done(1); });
    menuBar->addMenu(QStringLiteral("Help"));
    // The navigation starts switched off. The call stands after the four navigation actions and
    // Beeld1 have been created, so their pointers are set by then.
    showNavigation(false);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);

    // Names.
    auto* names = new QGroupBox(QStringLiteral("bedrijfsnaam onderaannemer/leverancier"), this);
    auto* nl = new QHBoxLayout(names);
    Edit1 = readOnlyField(names, "Edit1");
    auto* namesOpen =
        smallButton(names, QStringLiteral("..."), QStringLiteral("bedrijfsnaam invoeren"));
    auto* namesClear =
        smallButton(names, QStringLiteral("x"), QStringLiteral("bedrijfsnaam leegmaken"));
    nl->addWidget(Edit1, 1);
    nl->addWidget(namesOpen);
    nl->addWidget(namesClear);
    connect(namesOpen, &QToolButton::clicked, this, [this] { openNamesPanel(); });
    // names_, the list and the summary field hold the same names, so they are emptied together;
    // leaving one out would let old names come back or still be shown. With an empty list there is
    // nothing to remove, hence the disabled button. ListBox1 and namesRemoveButton are created
    // later in this function, but exist before a click can arrive.
    connect(namesClear, &QToolButton::clicked, this, [this] {
        names_.clear();
        ListBox1->clear();
        Edit1->clear();
        namesRemoveButton->setEnabled(false);
    });
    layout->addWidget(names);

    // Work area.
    auto* area = new QGroupBox(QStringLiteral("werkgebied onderaannemers"), this);
    auto* al = new QGridLayout(area);
    // The three radio buttons share area as parent, and Qt makes such siblings exclude each other.
    // Moving one to another parent would break that.
    RadioButton1 = new QRadioButton(QStringLiteral("geen zoekcriterium"), area);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 =
        new QRadioButton(QStringLiteral("onderaannemers gevestigd binnen een radius van"), area);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    ComboBox2 = choices(area, "ComboBox2",
                        {"5", "10", "25", "50", "75", "100", "150", "200", "300", "400"});
    // On a box that is not editable, setCurrentText only picks an existing item. Here it moves the
    // start value from "5" to "25", the third item; if "25" were taken out of the list, the box
    // would silently stay on "5".
    ComboBox2->setCurrentText(QStringLiteral("25"));
    Edit2 = new QLineEdit(area);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    clearEdit2 = smallButton(area, QStringLiteral("x"), QStringLiteral("invoerveld leegmaken"));
    RadioButton3 =
        new QRadioButton(QStringLiteral("onderaannemers die werkzaamheden uitvoeren in"), area);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Edit3 = new QLineEdit(area);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    clearEdit3 = smallButton(area, QStringLiteral("x"), QStringLiteral("invoerveld leegmaken"));
    al->addWidget(RadioButton1, 0, 0, 1, 4);
    al->addWidget(RadioButton2, 1, 0);
    al->addWidget(ComboBox2, 1, 1);
    al->addWidget(new QLabel(QStringLiteral("km van"), area), 1, 2);
    al->addWidget(Edit2, 1, 3);
    al->addWidget(clearEdit2, 1, 4);
    // Spanning three columns puts Edit3 in column 3, straight under Edit2, with the two clear
    // buttons under each other in column 4.
    al->addWidget(RadioButton3, 2, 0, 1, 3);
    al->addWidget(Edit3, 2, 3);
    al->addWidget(clearEdit3, 2, 4);
    layout->addWidget(area);
    // clicked is sent for a click, not when code calls setChecked, so selecting a radio button
    // from code leaves the place fields alone. Tag is read at the moment of the click, so a mode
    // set after construction counts. In mode 1 both fields keep their text, but the suggestion
    // lists are hidden in every mode.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] {
        for (int field : {2, 3}) {
            if (!(Tag == 1))
                placeField(field)->clear();
            suggestionList(field)->hide();
        }
    });
    // Choosing the radius drops the place typed for the work area, unless that field is read-only.
    // In mode 1 the handler returns first, so neither the text nor the focus changes.
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        if (Tag == 1)
            return;
        if (!Edit3->isReadOnly())
            Edit3->clear();
        Edit2->setFocus();
    });
    // The mirror of the radius handler, with one difference: the mode only guards the clearing, so
    // the focus goes to Edit3 in mode 1 as well.
    connect(RadioButton3, &QRadioButton::clicked, this, [this] {
        if (Tag != 1 && !Edit2->isReadOnly())
            Edit2->clear();
        Edit3->setFocus();
    });
    connect(clearEdit2, &QToolButton::clicked, this, [this] { clearPlace(2); });
    connect(clearEdit3, &QToolButton::clicked, this, [this] { clearPlace(3); });
    // textEdited is sent for typing by the user, not for setText or clear. Text put in the field
    // by code, such as the clearing in the radio handlers above, therefore does not run
    // placeTyped.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& t) { placeTyped(2, t); });
    connect(Edit3, &QLineEdit::textEdited, this, [this](const QString& t) { placeTyped(3, t); });

    // Activities and search words.
    auto* acts = new QGroupBox(QStringLiteral("activiteiten (stabucodes/omschrijvingen)"), this);
    auto* actl = new QHBoxLayout(acts);
    Edit4 = readOnlyField(acts, "Edit4");
    ComboBox4 = choices(acts, "ComboBox4", {"en", "of"});
    auto* actOpen =
        smallButton(acts, QStringLiteral("..."), QStringLiteral("activiteiten invoeren"));
    auto* actClear =
        smallButton(acts, QStringLiteral("x"), QStringLiteral("activiteiten leegmaken"));
    actl->addWidget(Edit4, 1);
    actl->addWidget(ComboBox4);
    actl->addWidget(actOpen);
    actl->addWidget(actClear);
    connect(actOpen, &QToolButton::clicked, this, [this] { openActivityPanel(); });
    connect(actClear, &QToolButton::clicked, this, [this] { activitiesClear(); });
    // Connected after the box was filled, so rebuildActivities does not run while ListBox4 and
    // Edit41 are still null. Changing "en" to "of" runs it.
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, [this] { rebuildActivities(); });
    layout->addWidget(acts);

    // A bare layout without a parent; addLayout below hands it to the main layout. Its label and
    // box are therefore made with the dialog as parent.
    auto* combi = new QHBoxLayout;
    combi->addWidget(new QLabel(QStringLiteral("combinatie activiteiten/zoektermen"), this));
    ComboBox45 = choices(this, "ComboBox45", {"geen", "en", "of"});
    combi->addWidget(ComboBox45);
    combi->addStretch();
    layout->addLayout(combi);

    auto* wordsBox = new QGroupBox(QStringLiteral("zoektermen/woorden"), this);
    auto* wl = new QHBoxLayout(wordsBox);
    Edit5 = readOnlyField(wordsBox, "Edit5");
    ComboBox51 = choices(wordsBox, "ComboBox51", {"ongeveer", "exact"});
    ComboBox52 = choices(wordsBox, "ComboBox52", {"en", "of"});
    // Search words start with "of", while activities and certificates start with "en". Set before
    // the connect below, so that this does not run rebuildWords.
    ComboBox52->setCurrentText(QStringLiteral("of"));
    auto* wordOpen =
        smallButton(wordsBox, QStringLiteral("..."), QStringLiteral("zoektermen invoeren"));
    auto* wordClear =
        smallButton(wordsBox, QStringLiteral("x"), QStringLiteral("zoektermen leegmaken"));
    wl->addWidget(Edit5, 1);
    wl->addWidget(ComboBox51);
    wl->addWidget(ComboBox52);
    wl->addWidget(wordOpen);
    wl->addWidget(wordClear);
    connect(wordOpen, &QToolButton::clicked, this, [this] { openWordPanel(); });
    // Same rule as for the names: words_, the list and the summary field are emptied together, and
    // the remove button goes off with them.
    connect(wordClear, &QToolButton::clicked, this, [this] {
        words_.clear();
        ListBox5->clear();
        Edit5->clear();
        wordRemoveButton->setEnabled(false);
    });
    connect(ComboBox52, &QComboBox::currentIndexChanged, this, [this] { rebuildWords(); });
    layout->addWidget(wordsBox);

    auto* certs = new QGroupBox(QStringLiteral("certificaten"), this);
    auto* cl = new QHBoxLayout(certs);
    Edit6 = readOnlyField(certs, "Edit6");
    ComboBox6 = choices(certs, "ComboBox6", {"en", "of"});
    auto* certOpen =
        smallButton(certs, QStringLiteral("..."), QStringLiteral("certificaten invoeren"));
    auto* certClear =
        smallButton(certs, QStringLiteral("x"), QStringLiteral("certificaten_verwijderen"));
    cl->addWidget(Edit6, 1);
    cl->addWidget(ComboBox6);
    cl->addWidget(certOpen);
    cl->addWidget(certClear);
    connect(certOpen, &QToolButton::clicked, this, [this] { openCertificatePanel(); });
    connect(certClear, &QToolButton::clicked, this, [this] { certificatesClear(); });
    connect(ComboBox6, &QComboBox::currentIndexChanged, this, [this] { certificatesChanged(); });
    layout->addWidget(certs);

    // One validator serves both number fields and is owned by the dialog. The pattern admits
    // digits only, so "1.000" and "-5" can't be typed, while an empty field is accepted. It sets
    // no maximum length, so code that converts the text must allow for numbers too large for an
    // int.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto* money = new QGroupBox(QStringLiteral("omzet"), this);
    auto* ml = new QHBoxLayout(money);
    ComboBox7 = choices(money, "ComboBox7", {"meer dan", "minder dan"});
    Edit7 = new QLineEdit(money);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->setValidator(digits);
    ml->addWidget(ComboBox7);
    ml->addWidget(Edit7, 1);
    ml->addWidget(new QLabel(QStringLiteral("EUR"), money));
    layout->addWidget(money);

    auto* staff = new QGroupBox(QStringLiteral("aantal personeelsleden"), this);
    auto* sl = new QHBoxLayout(staff);
    ComboBox8 = choices(staff, "ComboBox8", {"meer dan", "minder dan"});
    Edit8 = new QLineEdit(staff);
    Edit8->setObjectName(QStringLiteral("Edit8"));
    Edit8->setValidator(digits);
    sl->addWidget(ComboBox8);
    sl->addWidget(Edit8, 1);
    sl->addWidget(new QLabel(QStringLiteral("personeelsleden"), staff));
    layout->addWidget(staff);

    auto* rating = new QGroupBox(QStringLiteral("beoordeling"), this);
    auto* rl = new QHBoxLayout(rating);
    ComboBox80 = choices(rating, "ComboBox80", {"groter dan", "gelijk aan", "kleiner dan"});
    SpinEdit80 = new QSpinBox(rating);
    SpinEdit80->setObjectName(QStringLiteral("SpinEdit80"));
    SpinEdit80->setRange(0, 10);
    SpinEdit80->setValue(5);
    // Lies over the spin field's number while the criterion is off.
    Edit9 = new QLineEdit(SpinEdit80);
    Edit9->setObjectName(QStringLiteral("Edit9"));
    Edit9->setReadOnly(true);
    Edit9->setFrame(false);
    Edit9->setGeometry(1, 1, 30, 20);
    auto* ratingClearButton =
        smallButton(rating, QStringLiteral("x"), QStringLiteral("beoordeling verwijderen"));
    rl->addWidget(ComboBox80);
    rl->addWidget(SpinEdit80);
    rl->addWidget(ratingClearButton);
    rl->addStretch();
    // valueChanged is sent only when the number differs. The start value 5 was set before this
    // connect and does not count as a choice; stepping from 5 to 6 is what first runs
    // ratingChanged.
    connect(SpinEdit80, &QSpinBox::valueChanged, this, [this] { ratingChanged(); });
    connect(ratingClearButton, &QToolButton::clicked, this, [this] { ratingClear(); });
    layout->addWidget(rating);

    auto* kind = new QGroupBox(QStringLiteral("type onderaannemer"), this);
    auto* kl = new QHBoxLayout(kind);
    CheckBox9 = new QCheckBox(QStringLiteral("betrouwbare onderaannemers"), kind);
    CheckBox9->setObjectName(QStringLiteral("CheckBox9"));
    kl->addWidget(CheckBox9);
    layout->addWidget(kind);
    layout->addStretch();

    // Pick panels over the screen.
    bedrijfsnamen_panel = makePanel(QStringLiteral("bedrijfsnamen invoeren"), 72, 288, 258, 230);
    bedrijfsnamen_panel->setObjectName(QStringLiteral("bedrijfsnamen_panel"));
    {
        // Relies on makePanel giving the panel a QVBoxLayout. With another layout type the cast
        // would return null and the next use of pl would crash. The title bar is already in it, so
        // what is added here comes below.
        auto* pl = qobject_cast<QVBoxLayout*>(bedrijfsnamen_panel->layout());
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("naam"), bedrijfsnamen_panel));
        Edit11 = new QLineEdit(bedrijfsnamen_panel);
        Edit11->setObjectName(QStringLiteral("Edit11"));
        row->addWidget(Edit11);
        pl->addLayout(row);
        auto* buttons = new QHBoxLayout;
        auto* enter = new QPushButton(QStringLiteral("invoeren"), bedrijfsnamen_panel);
        auto* closeB = new QPushButton(QStringLiteral("sluiten"), bedrijfsnamen_panel);
        namesRemoveButton = new QPushButton(QStringLiteral("verwijderen"), bedrijfsnamen_panel);
        // Starts disabled because the list is still empty.
        namesRemoveButton->setEnabled(false);
        buttons->addWidget(enter);
        buttons->addWidget(closeB);
        buttons->addWidget(namesRemoveButton);
        pl->addLayout(buttons);
        ListBox1 = new QListWidget(bedrijfsnamen_panel);
        ListBox1->setObjectName(QStringLiteral("ListBox1"));
        pl->addWidget(ListBox1);
        connect(enter, &QPushButton::clicked, this, [this] { namesEnter(); });
        connect(closeB, &QPushButton::clicked, this, [this] { namesClose(); });
        connect(namesRemoveButton, &QPushButton::clicked, this, [this] { namesRemove(); });
        connect(bedrijfsnamen_panel->findChild<QToolButton*>(QStringLiteral("closeButton")),
                &QToolButton::clicked, this, [this] { namesClose(); });
    }
    Panel4 = makePanel(QStringLiteral("activiteiten invoeren"), 242, 296, 296, 260);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    {
        auto* pl = qobject_cast<QVBoxLayout*>(Panel4->layout());
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("activiteit"), Panel4));
        Edit41 = new QLineEdit(Panel4);
        Edit41->setObjectName(QStringLiteral("Edit41"));
        row->addWidget(Edit41);
        pl->addLayout(row);
        ListBox4 = new QListWidget(Panel4);
        ListBox4->setObjectName(QStringLiteral("ListBox4"));
        pl->addWidget(ListBox4);
        auto* buttons = new QHBoxLayout;
        auto* enter = new QPushButton(QStringLiteral("invoeren"), Panel4);
        auto* closeB = new QPushButton(QStringLiteral("sluiten"), Panel4);
        buttons->addWidget(enter);
        buttons->addWidget(closeB);
        pl->addLayout(buttons);
        // textChanged, unlike the textEdited of the place fields, is also sent when code changes
        // the text. Setting or clearing Edit41 from code thus runs activityTyped too.
        connect(Edit41, &QLineEdit::textChanged, this,
                [this](const QString& t) { activityTyped(t); });
        connect(enter, &QPushButton::clicked, this, [this] { activityEnter(); });
        // A double click on an activity does the same as the enter button, through the same
        // method.
        connect(ListBox4, &QListWidget::itemDoubleClicked, this, [this] { activityEnter(); });
        connect(closeB, &QPushButton::clicked, this, [this] { activityClose(); });
        connect(Panel4->findChild<QToolButton*>(QStringLiteral("closeButton")),
                &QToolButton::clicked, this, [this] { activityClose(); });
    }
    Panel5 = makePanel(QStringLiteral("zoekterm/woord invoeren"), 333, 334, 258, 230);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    {
        auto* pl = qobject_cast<QVBoxLayout*>(Panel5->layout());
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("zoekterm/woord"), Panel5));
        edit51 = new QLineEdit(Panel5);
        edit51->setObjectName(QStringLiteral("edit51"));
        row->addWidget(edit51);
        pl->addLayout(row);
        auto* buttons = new QHBoxLayout;
        auto* enter = new QPushButton(QStringLiteral("invoeren"), Panel5);
        auto* closeB = new QPushButton(QStringLiteral("sluiten"), Panel5);
        wordRemoveButton = new QPushButton(QStringLiteral("verwijderen"), Panel5);
        wordRemoveButton->setEnabled(false);
        buttons->addWidget(enter);
        buttons->addWidget(closeB);
        buttons->addWidget(wordRemoveButton);
        pl->addLayout(buttons);
        ListBox5 = new QListWidget(Panel5);
        ListBox5->setObjectName(QStringLiteral("ListBox5"));
        pl->addWidget(ListBox5);
        connect(enter, &QPushButton::clicked, this, [this] { wordEnter(); });
        connect(closeB, &QPushButton::clicked, this, [this] { wordClose(); });
        connect(wordRemoveButton, &QPushButton::clicked, this, [this] { wordRemove(); });
        connect(Panel5->findChild<QToolButton*>(QStringLiteral("closeButton")),
                &QToolButton::clicked, this, [this] { wordClose(); });
    }
    Panel6 = makePanel(QStringLiteral("certificaten invoeren"), 404, 334, 256, 230);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    {
        auto* pl = qobject_cast<QVBoxLayout*>(Panel6->layout());
        CheckListBox6 = new QListWidget(Panel6);
        CheckListBox6->setObjectName(QStringLiteral("CheckListBox6"));
        pl->addWidget(CheckListBox6);
        auto* buttons = new QHBoxLayout;
        auto* enter = new QPushButton(QStringLiteral("invoeren"), Panel6);
        auto* empty = new QPushButton(QStringLiteral("leegmaken"), Panel6);
        auto* closeB = new QPushButton(QStringLiteral("sluiten"), Panel6);
        buttons->addWidget(enter);
        buttons->addWidget(empty);
        buttons->addWidget(closeB);
        pl->addLayout(buttons);
        // Changes to an item are handled at once, so the enter button below has nothing left to
        // take over and only hides the panel. itemChanged is also sent when code alters an item
        // that is already in the list, so code that ticks or unticks several items runs
        // certificatesChanged for each one that changes.
        connect(CheckListBox6, &QListWidget::itemChanged, this, [this] { certificatesChanged(); });
        connect(enter, &QPushButton::clicked, this, [this] { Panel6->hide(); });
        connect(empty, &QPushButton::clicked, this, [this] { certificatesClear(); });
        // The two buttons have different classes, and a braced list in a range-for needs one
        // element type, hence the casts to the shared base. Both also return the focus to Edit6,
        // which the enter button does not.
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(closeB),
                                   static_cast<QAbstractButton*>(Panel6->findChild<QToolButton*>(
                                       QStringLiteral("closeButton")))})
            connect(b, &QAbstractButton::clicked, this, [this] {
                Panel6->hide();
                Edit6->setFocus();
            });
    }
    // Like the panels, the two suggestion lists stand outside the layout at fixed positions. They
    // are created last and so lie above both the fields and the panels.
    ListBox7 = new QListWidget(this);
    ListBox7->setObjectName(QStringLiteral("ListBox7"));
    ListBox7->setGeometry(377, 150, 200, 150);
    ListBox7->hide();
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setGeometry(283, 175, 200, 150);
    ListBox2->hide();
    for (int field : {2, 3})
        connect(suggestionList(field), &QListWidget::itemDoubleClicked, this,
                [this, field] { takePlace(field); });

    // Must come after the last of these widgets is created, since a pointer that is still null
    // would crash here. The explicit list type is needed because the widgets have different
    // classes. A new field that needs key or focus handling in eventFilter has to be added to this
    // list.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit11, Edit41, edit51,
             ListBox1, ListBox4, ListBox5, ListBox7, ListBox2, CheckListBox6, CheckBox9})
        w->installEventFilter(this);
    // After this window's filter, so that the place keys come first.
    for (int field : {2, 3}) {
        QLineEdit* edit = placeField(field);
        QListWidget* list = suggestionList(field);
        widgets::SuggestionListKeys::Options keys;
        // The captures are copies, because the loop variables are gone by the time a key is
        // pressed. A read-only field counts as closed even if its list is showing. isHidden looks
        // at the list's own flag, so the answer does not depend on whether the dialog itself is on
        // screen.
        keys.open = [edit, list] {
            return !edit->isReadOnly() && !list->isHidden();
        };
        keys.downSelectsFirst = true;
        new widgets::SuggestionListKeys(
            edit, list, [this, field] { takePlace(field); }, keys);
    }
    // Comes last, when the menus have all their entries.
    services_.ProcessMenu(menuBar);
}

} // namespace addressbook
