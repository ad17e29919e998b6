// The controls of the project information window and where they stand; what
// they do is in u_projectinfo.cpp.
#include "app/u_projectinfo.h"

#include "app/u_projectinfo_layout.h"
#include "widgets/FieldLimit.h"
#include "widgets/SuggestionListKeys.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {

using namespace projectinfo_layout;

// Builds the controls of the project information window and ties them to the handlers of
// Tf_projectinfo. buildWindow first makes the fields, then has withMark wrap them into labelled
// rows of group boxes, and calls buildDates for the scrolling panel with the three fixed dates.
// After that it fills velden_, which gives the tab order and the fields whose events the window
// filters. The connections come last, since they need the pickers and the memo button that
// buildDates makes. Every widget ends up under a Qt parent that deletes it, so the stored pointers
// do not own anything.
QLabel* requiredMark(QWidget* parent) {
    auto* mark = new QLabel(QStringLiteral("*"), parent);
    QPalette red = mark->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    mark->setPalette(red);
    return mark;
}

// A row of a form: the field with a "*" after it when it is required.
QWidget* withMark(QWidget* field, bool required, QWidget* extra = nullptr) {
    // The box takes over the field's present parent, so that parent has to be read before
    // setParent moves the field into the box. A form's addRow later moves the box, contents
    // included, into its group box.
    auto* box = new QWidget(field->parentWidget());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    field->setParent(box);
    row->addWidget(field, 1);
    if (extra) {
        extra->setParent(box);
        row->addWidget(extra);
    }
    // An optional row ends with 8 pixels of space where a required one has its star, so that the
    // fields of both kinds end at nearly the same right edge.
    if (required)
        row->addWidget(requiredMark(box));
    else
        row->addSpacing(8);
    return box;
}

} // namespace

// Meant to run once per window: it installs the window's layout, of which a QWidget accepts one,
// and sets the member pointers anew.
void Tf_projectinfo::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);

    MainMenu1 = new QMenuBar(this);
    QMenu* opties = MainMenu1->addMenu(QStringLiteral("Opties"));
    Projectgegevensopslaan1 = opties->addAction(QStringLiteral("Projectgegevens opslaan"));
    // This submenu gets no entries here, and neither does onderleggermenu below. They are two
    // separate menus, so an entry added to one does not appear in the other.
    Projectgegevensopslaanmetprojectonderlegger1 =
        opties->addMenu(QStringLiteral("Projectgegevens opslaan met projectonderlegger"));
    opties->addSeparator();
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"));
    // setMenuBar places the bar above the layout's contents and outside its margins, so it reaches
    // the window's edges while the rest keeps 6 pixels at the sides.
    layout->setMenuBar(MainMenu1);

    auto* toolbar = new QToolBar(this);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    menubutton_opslaan = new QToolButton(toolbar);
    menubutton_opslaan->setObjectName(QStringLiteral("menubutton_opslaan"));
    menubutton_opslaan->setToolTip(QStringLiteral("projectgegevens opslaan"));
    menubutton_opslaan->setIcon(widgets::WindowServices::builtIn(QStringLiteral("save")));
    menubutton_opslaan->setAutoRaise(true);
    toolbar->addWidget(menubutton_opslaan);
    opslaan_met_onderlegger_menubutton = new QToolButton(toolbar);
    opslaan_met_onderlegger_menubutton->setObjectName(
        QStringLiteral("opslaan_met_onderlegger_menubutton"));
    opslaan_met_onderlegger_menubutton->setText(QStringLiteral("opslaan met projectonderlegger"));
    opslaan_met_onderlegger_menubutton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    opslaan_met_onderlegger_menubutton->setAutoRaise(true);
    onderleggermenu = new QMenu(opslaan_met_onderlegger_menubutton);
    // A QMenu does not show the tool tips of its entries unless this is switched on.
    onderleggermenu->setToolTipsVisible(true);
    opslaan_met_onderlegger_menubutton->setMenu(onderleggermenu);
    // In this mode the button has two parts: a click on the text emits clicked, which is connected
    // below, while the arrow opens onderleggermenu without it.
    opslaan_met_onderlegger_menubutton->setPopupMode(QToolButton::MenuButtonPopup);
    toolbar->addWidget(opslaan_met_onderlegger_menubutton);
    menubutton_scherm_sluiten = new QToolButton(toolbar);
    menubutton_scherm_sluiten->setObjectName(QStringLiteral("menubutton_scherm_sluiten"));
    menubutton_scherm_sluiten->setToolTip(QStringLiteral("scherm sluiten"));
    menubutton_scherm_sluiten->setIcon(widgets::WindowServices::builtIn(QStringLiteral("close")));
    menubutton_scherm_sluiten->setAutoRaise(true);
    toolbar->addWidget(menubutton_scherm_sluiten);
    layout->addWidget(toolbar);

    // The window is just the first parent of a field; withMark moves it into its row afterwards.
    // The object name equals the member's name, so findChild can look a field up by it.
    const auto edit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        widgets::limitLength(*e, maxLength);
        return e;
    };
    Edit1 = edit("Edit1", 50);
    Edit2 = edit("Edit2", 10);
    Edit3 = edit("Edit3", 50);
    Edit4 = edit("Edit4", 15);
    Edit5 = edit("Edit5", 50);
    Edit6 = edit("Edit6", 50);
    Edit7 = edit("Edit7", 50);
    Edit8 = edit("Edit8", 8);
    Edit9 = edit("Edit9", 50);
    Edit10 = edit("Edit10", 50);
    Edit11 = edit("Edit11", 50);
    Edit12 = edit("Edit12", 50);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Edit4 shares a row with Edit3. Edit3 has the stretch there, so it takes the width that this
    // limit of 80 pixels leaves over.
    Edit4->setMaximumWidth(80);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);

    auto* basis = new QGroupBox(QStringLiteral("basisgegevens"), this);
    auto* basisForm = new QFormLayout(basis);
    basisForm->addRow(QStringLiteral("projectnaam"), withMark(Edit1, true));
    basisForm->addRow(QStringLiteral("projectno"), withMark(Edit2, false));
    basisForm->addRow(QStringLiteral("bouwtype"), withMark(ComboBox1, true));
    basisForm->addRow(QStringLiteral("aanbestedingstype"), withMark(ComboBox2, true));
    left->addWidget(basis);

    auto* calculator = new QGroupBox(QStringLiteral("calculator"), this);
    auto* calculatorForm = new QFormLayout(calculator);
    // The doubled ampersand shows as a single one because the label has a buddy; without setBuddy
    // QLabel would print both. The buddy is Edit3 itself, not the box that withMark puts around
    // it.
    auto* naamParaaf = new QLabel(QStringLiteral("naam && paraaf"), calculator);
    naamParaaf->setBuddy(Edit3);
    calculatorForm->addRow(naamParaaf, withMark(Edit3, true, Edit4));
    calculatorForm->addRow(QStringLiteral("telefoonnummer"), withMark(Edit5, false));
    calculatorForm->addRow(QStringLiteral("e-mailadres"), withMark(Edit6, true));
    left->addWidget(calculator);

    auto* locatie = new QGroupBox(QStringLiteral("locatiegegevens project"), this);
    auto* locatieForm = new QFormLayout(locatie);
    locatieveld_leegmaken_button = new QToolButton(this);
    locatieveld_leegmaken_button->setObjectName(QStringLiteral("locatieveld_leegmaken_button"));
    locatieveld_leegmaken_button->setToolTip(QStringLiteral("projectlocatie leegmaken"));
    locatieveld_leegmaken_button->setIcon(
        widgets::WindowServices::builtIn(QStringLiteral("close")));
    locatieForm->addRow(QStringLiteral("straat"), withMark(Edit7, false));
    locatieForm->addRow(QStringLiteral("postcode"), withMark(Edit8, false));
    locatieForm->addRow(QStringLiteral("bouwplaats"),
                        withMark(Edit9, true, locatieveld_leegmaken_button));
    left->addWidget(locatie);
    // Takes the spare height of the left column, so that its three groups stay together at the top
    // instead of spreading out.
    left->addStretch(1);

    auto* deelnemers = new QGroupBox(QStringLiteral("deelnemers bouwproces"), this);
    auto* deelnemersForm = new QFormLayout(deelnemers);
    deelnemersForm->addRow(QStringLiteral("opdrachtgever"), withMark(Edit10, false));
    deelnemersForm->addRow(QStringLiteral("architect"), withMark(Edit11, false));
    deelnemersForm->addRow(QStringLiteral("constructeur"), withMark(Edit12, false));
    right->addWidget(deelnemers);

    auto* datums = new QGroupBox(QStringLiteral("projectdatums"), this);
    auto* datumsLayout = new QVBoxLayout(datums);
    // Has to come before velden_ and the connections, which use the pickers and SpeedButton3 made
    // in this call. The stretch gives the dates the free height and leaves Button7 at its own
    // size.
    datumsLayout->addWidget(buildDates(), 1);
    Button7 = new QPushButton(QStringLiteral("datum toevoegen"), datums);
    Button7->setObjectName(QStringLiteral("Button7"));
    datumsLayout->addWidget(Button7, 0, Qt::AlignLeft);
    right->addWidget(datums, 1);

    auto* verplicht = new QHBoxLayout;
    verplicht->addStretch(1);
    verplicht->addWidget(requiredMark(this));
    verplicht->addWidget(new QLabel(QStringLiteral("verplicht"), this));
    layout->addLayout(verplicht);

    // The list of matching places floats over the window below Edit9.
    plaatsenbox = new QListWidget(this);
    plaatsenbox->setObjectName(QStringLiteral("plaatsenbox"));
    // The list is in no layout, so it keeps the geometry it is given, and as the youngest child it
    // lies above the group boxes. Hidden at first, it does not cover them when the window opens.
    plaatsenbox->hide();

    // The order here is the tab order and follows the rows on screen, not the numbers in the
    // names: both combo boxes come between Edit2 and Edit3.
    velden_ = {Edit1,
               Edit2,
               ComboBox1,
               ComboBox2,
               Edit3,
               Edit4,
               Edit5,
               Edit6,
               Edit7,
               Edit8,
               Edit9,
               Edit10,
               Edit11,
               Edit12,
               DateTimePicker14,
               DateTimePicker15,
               DateTimePicker16};
    // Links neighbours pair by pair, so 17 fields give 16 links, the last from DateTimePicker15 to
    // DateTimePicker16. setTabOrder needs both widgets in the same window, which holds now that
    // the rows and the date panel are in place.
    for (int i = 0; i + 1 < velden_.size(); ++i)
        setTabOrder(velden_[i], velden_[i + 1]);
    // DateTimePicker14 takes part in the tab order, but this loop gives it no filter, so a rule
    // added to eventFilter does not reach it through here.
    for (QWidget* field : std::as_const(velden_))
        if (field != DateTimePicker14)
            field->installEventFilter(this);
    // After the fields' own filter, so that the place keys come first.
    new widgets::SuggestionListKeys(Edit9, plaatsenbox, [this] { neem_plaats(); });

    connect(menubutton_opslaan, &QToolButton::clicked, this,
            &Tf_projectinfo::menubutton_opslaanClick);
    connect(Projectgegevensopslaan1, &QAction::triggered, this,
            &Tf_projectinfo::menubutton_opslaanClick);
    connect(opslaan_met_onderlegger_menubutton, &QToolButton::clicked, this,
            &Tf_projectinfo::opslaan_met_onderlegger_menubuttonClick);
    connect(menubutton_scherm_sluiten, &QToolButton::clicked, this,
            &Tf_projectinfo::Schermsluiten1Click);
    connect(Schermsluiten1, &QAction::triggered, this, &Tf_projectinfo::Schermsluiten1Click);
    connect(Button7, &QPushButton::clicked, this, &Tf_projectinfo::Button7Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tf_projectinfo::SpeedButton3Click);
    connect(locatieveld_leegmaken_button, &QToolButton::clicked, this,
            &Tf_projectinfo::locatieveld_leegmaken_buttonClick);
    // textEdited comes from typing and not from setText, so a place filled in by the program does
    // not start the search for matching places.
    connect(Edit9, &QLineEdit::textEdited, this, &Tf_projectinfo::Edit9Change);
    connect(plaatsenbox, &QListWidget::itemDoubleClicked, this, &Tf_projectinfo::neem_plaats);
    // The index 0, 1 or 2 is also that of the fixed description beside the picker in buildDates,
    // so the two orders must stay the same. Unlike textEdited above, dateChanged also fires when
    // code sets another date.
    connect(DateTimePicker14, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { schrijf_datum(0, date); });
    connect(DateTimePicker15, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { schrijf_datum(1, date); });
    connect(DateTimePicker16, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { schrijf_datum(2, date); });
}

// Makes the fixed rows by absolute position, without a layout, and returns the scroll area for the
// caller to place.
QWidget* Tf_projectinfo::buildDates() {
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Room for five rows: 5 * 24 + 8 = 128 pixels. The width below is 252 + 21 + 32 = 305, which
    // leaves 32 pixels beside the rightmost button column.
    ScrollBox1->setMinimumHeight(5 * kRowStep + 8);
    ScrollBox1->setMinimumWidth(kDeleteLeft + kButtonWidth + 32);
    // Made without a parent because setWidget below hands the panel to ScrollBox1, which then owns
    // it.
    datumpanel = new QWidget;
    datumpanel->setObjectName(QStringLiteral("datumpanel"));
    // The dates stand at fixed places; a small font keeps the captions
    // within them.
    QFont small = datumpanel->font();
    small.setPixelSize(10);
    datumpanel->setFont(small);
    const auto label = [this](const QString& text, int top) {
        QLabel* l = makeDateLabel(datumpanel, text);
        l->setGeometry(kLabelLeft, top + kLabelTop, kLabelWidth, kLabelHeight);
        return l;
    };
    // The list of descriptions must hold at least three entries. With top 4, 28 and 52 the labels
    // start at 3, 27 and 51, one pixel above their pickers, because kLabelTop is -1.
    Label14 = label(project::fixedPlanningDescriptions().at(0), 4);
    Label15 = label(project::fixedPlanningDescriptions().at(1), 4 + kRowStep);
    Label16 = label(project::fixedPlanningDescriptions().at(2), 4 + 2 * kRowStep);
    DateTimePicker14 = makePicker(datumpanel, "DateTimePicker14");
    DateTimePicker15 = makePicker(datumpanel, "DateTimePicker15");
    DateTimePicker16 = makePicker(datumpanel, "DateTimePicker16");
    DateTimePicker14->setGeometry(kPickerLeft, 4, kPickerWidth, kRowHeight);
    DateTimePicker15->setGeometry(kPickerLeft, 4 + kRowStep, kPickerWidth, kRowHeight);
    DateTimePicker16->setGeometry(kPickerLeft, 4 + 2 * kRowStep, kPickerWidth, kRowHeight);
    SpeedButton3 = new QToolButton(datumpanel);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setToolTip(QStringLiteral("memo openen"));
    SpeedButton3->setIcon(services_.imageAt(35, QStringLiteral("edit")));
    // Stands on the third row, beside DateTimePicker16: that picker ends at 123 + 97 = 220, so a
    // gap of 6 pixels remains before 226.
    SpeedButton3->setGeometry(kMemoLeft, 4 + 2 * kRowStep, kButtonWidth, kRowHeight);
    ScrollBox1->setWidget(datumpanel);
    // Called once the fixed controls exist and the panel sits in its scroll area.
    herschik_datums();
    return ScrollBox1;
}

} // namespace app
