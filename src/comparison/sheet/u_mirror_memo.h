#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QFontComboBox;
class QTextEdit;

namespace widgets {
class MainWindowServices;
}
namespace platform {
class StringGrid;
}

namespace comparison {

// The memo of a quote, edited as rich text and written back in the stored
// rich-text form. Tag 0: a quote column of the comparison sheet (cell
// (`memo_kolom`, 6) of its grid); Tag 1: a subcontractor row of the project
// grids (column 9 of row `memo_rij` in every grid); Tag 2: a row of the quote
// overview (its grid's column 28 in the current row).
class Tf_mirror_memo : public QDialog {
    Q_OBJECT
public:
    explicit Tf_mirror_memo(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    int Tag = 0;
    int memo_kolom = -1;
    int memo_rij = -1;
    // The grid a Tag 0 or Tag 2 memo is written into.
    platform::StringGrid* targetGrid = nullptr;

    QTextEdit* RichEdit2 = nullptr;
    QAction* invoeren_menubutton = nullptr;
    QAction* leegmaken_menubutton = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;
    QAction* bold_menubutton = nullptr;
    QAction* italic_menubutton = nullptr;
    QAction* underline_menubutton = nullptr;
    QAction* opsomming_menubutton = nullptr;
    QFontComboBox* font_combobox = nullptr;
    QComboBox* size_combobox = nullptr;

    // Loads a stored memo (empty clears).
    void loadMemo(const QString& stored);
    // The control's memo in stored form.
    QString storedMemo() const;

    void invoerenClick();
    void leegmakenClick();
    void sluitenClick() { done(2); }
    // Every way out but "Invoeren" (Escape, the close box, "Sluiten" and its
    // button): a memo typed or emptied and not entered is not lost without
    // the question "wijzigingen opslaan?"; Ja enters it as "Invoeren" does.
    void done(int result) override;
    // The font lists at Arial 10, also the memo's own font while it is empty.
    void FormActivate();
    // Bullets on or off for the paragraphs of the selection.
    void opsommingClick(bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::MainWindowServices& services_;
};

} // namespace comparison
