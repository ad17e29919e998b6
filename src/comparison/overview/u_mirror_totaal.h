#pragma once

#include "comparison/overview/QuoteOverview.h"

#include <QDialog>
#include <QString>

class QAction;

namespace platform {
class StringGridView;
}

namespace widgets {
class MainWindowServices;
struct GridPrintSettings;
} // namespace widgets

namespace comparison {

// The quote overview of the open project: every work package with every
// subcontractor asked or quoted, the company's judgements of them, and the
// commands to judge, open their address-book windows, save, print and make a
// PDF. Save closes with 1; "Scherm sluiten" closes with 2 and stores nothing.
class Tf_mirror_totaal : public QDialog {
    Q_OBJECT
public:
    explicit Tf_mirror_totaal(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    overview::QuoteOverview overview;
    platform::StringGridView* gridView = nullptr;
    QAction* opslaan_menubutton = nullptr;
    QAction* pdf_menubutton = nullptr;
    QAction* print_menubutton = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;
    QAction* Opslaan1 = nullptr;
    QAction* Onderaannemerselecteren1 = nullptr;
    QAction* Selectieverwijderen1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
    QAction* Pdfbestandaanmaken1 = nullptr;
    QAction* Overzichtprinten1 = nullptr;
    QAction* HELP2 = nullptr;

    // Fills the overview; a failing statement is shown and what was filled
    // stays.
    void FormActivate();
    void Opslaan1Click();
    void Onderaannemerselecteren1Click();
    void Selectieverwijderen1Click();
    void gridDblClick(int col, int row);
    // Writes the PDF into the project's folder, beside the old one which it
    // replaces only when complete; gives the path, or empty after a message.
    QString maak_pdf();
    void printen();

    // Escape, the close box and "Scherm sluiten": a rating still being typed
    // is handed to the grid first; while judgements or memos are not saved
    // the user is asked "wijzigingen opslaan?" and the window stays unless
    // saved or dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void oa_memo_openen(int row);
    void quote_memo_openen(int row);
    void statistieken_openen(int row);
    void oa_opnemen(int row);
    void oa_gegevens_openen(int row);
    // Hands a rating still being typed to the grid; false when it was
    // refused (the user has been told).
    bool commitOpenEdit();
    // Closes with `result` after the question above; "Ja" saves and closes
    // with 1, a failed save stays.
    void closeAsking(int result);
    QString projectName() const;
    // How paper and PDF lay out the overview.
    widgets::GridPrintSettings printSettings() const;

    widgets::MainWindowServices& services_;
    bool activated_ = false;
    QString ratingBeforeEdit_;
    bool ratingRefused_ = false;
};

} // namespace comparison
