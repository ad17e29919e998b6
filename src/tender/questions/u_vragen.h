#pragma once

#include "tender/common/ProjectText.h"
#include "tender/questions/QuestionExport.h"
#include "tender/questions/QuestionList.h"
#include "widgets/MainWindowServices.h"

#include <QDialog>

class QAction;
class QComboBox;
class QMenuBar;
class QTabBar;
class QTextEdit;
class QToolButton;

namespace platform {
class StringGridView;
}

namespace tender {

// The question collector ("Vragenverzamelaar") of the open project: sheets of
// references and questions, edited through QuestionList, stored only by
// "Opslaan", printed and exported into the project's folder, and mailed.
class Tf_vragen : public QDialog {
    Q_OBJECT
public:
    explicit Tf_vragen(widgets::MainWindowServices& main, QWidget* parent = nullptr);
    ~Tf_vragen() override;

    QuestionList& list() { return list_; }

    platform::StringGridView* gridView = nullptr; // shows the current sheet
    QTextEdit* temprich = nullptr;                // the question editor
    QTabBar* TabSet1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QComboBox* FontName = nullptr;
    QComboBox* FontSize = nullptr;
    QToolButton* bold_menubutton = nullptr;
    QToolButton* italic_menubutton = nullptr;
    QToolButton* underline_menubutton = nullptr;
    QToolButton* bulletsbutton = nullptr;

    // Every menu command by its routine's name, for the tests and the toolbar.
    QAction* action(const char* name) const;

    // Opening: builds the stored list and reads the user name.
    void FormActivate();
    // Writes the open edit into its cell (`data_zekeren`).
    void data_zekeren();

    // "Vragenlijst"
    // Stores the list; false when it is not stored (the user was told why).
    bool Opslaan1Click();
    void Afsluiten1Click();
    // "Bladen"
    void Nieuw2Click();
    void abladenuitbijlagenscherm1Click();
    void abbladenuitbijlagenschermmetonderwerpen1Click();
    void Verwijderen1Click();
    void Naamwijzigen1Click();
    // Runs an editing command of the list and shows its refusal.
    void runCommand(QuestionList::Message (QuestionList::*command)());
    // "Tekstopmaak"
    void formatText(const char* name);
    void FontNameClick();
    void FontSizeChange();
    // "Exporteren"
    void pdf_menubuttonClick();
    void word_menubuttonClick();
    void excel_menubuttonClick();
    void Printen1Click();
    void openExport(const char* kind);
    void versturen_menubuttonClick();

    // The current sheet shown (after a tab change or a command).
    void TabSet1Change();
    // The export's heading of today.
    QuestionHeading heading() const;
    // `vragen_aanwezig`: some question is checked; otherwise the message.
    bool vragen_aanwezig();

protected:
    void showEvent(QShowEvent* event) override;
    // Every way out: the close box, Escape, "Afsluiten" and its icon. Asks
    // before unstored work goes.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Both imports: one sheet per project tab, the work packages as
    // references, with or without their attachment topics; asks before
    // replacing sheets.
    void importFromProjectGrids(bool withTopics, const QString& noTabsText);
    void buildMenus();
    void showSheet();
    void placeEditor();
    void hideEditor();
    void cellChanged(int col, int row);
    void editorTextChanged();
    // No question before its reference has a name: whether the question
    // being edited may take text now, and the refusal when it may not (the
    // message, and the cursor to the reference).
    bool questionTakesText() const;
    void refuseQuestionText();
    void editorSizeChanged();
    void updateFormatButtons();
    // The three file exports share their checks.
    void exportTo(const char* kind);

    widgets::MainWindowServices& main_;
    QuestionList list_;
    bool opened_ = false;
    bool loadFailed_ = false; // the stored list could not be read: no store
    // The stored list as read or last saved here: a save over another user's
    // newer one is refused.
    OwnText stored_;
    // The list as read or last stored, in its stored form: a list that
    // differs holds work that is not stored.
    QString shown_;
    bool busy_ = false;
    bool changeLock_ = false;
    bool resizeLock_ = false;
    int editorRow_ = -1;
};

} // namespace tender
