#pragma once

#include "platform/StringGrid.h"
#include "requests/DocumentTabs.h"

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class MainWindowServices;
}

namespace requests {

// One attachment of the current tab (`Tf_bijlage`): Tag 0 adds attachments
// one after another into the free columns, Tag 1 changes the current column.
// On a one-file tab an attachment is a heading: a description and the
// column marking only. The work is DocumentTabs'; this window binds it.
class Tf_bijlage : public QDialog {
    Q_OBJECT
public:
    Tf_bijlage(widgets::MainWindowServices& main, DocumentTabs& tabs, platform::StringGrid& grid,
               int tag, QWidget* parent = nullptr);

    int Tag = 0;
    QLineEdit* Edit1 = nullptr; // drawing number
    QLineEdit* Edit2 = nullptr; // description
    QLineEdit* Edit3 = nullptr; // revision
    QLineEdit* Edit4 = nullptr; // file name; the full path in its hint
    QString Edit4copy;          // the name it goes by
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* opvolgend_tekeningnummer = nullptr;
    QPushButton* omschrijving_leegmaken = nullptr;
    QPushButton* revisiedatum = nullptr;
    QPushButton* vorige_revisiedatum = nullptr;
    QPushButton* bestand_koppelen = nullptr;
    QPushButton* koppeling_verwijderen = nullptr;
    QAction* Invoeren1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    // The column being filled or changed.
    int kolom() const { return col_; }
    bool bestand_gekozen() const { return fileChosen_; }
    // Whether anything was stored.
    bool stored() const { return stored_; }

    // The file dialog, then the file rules.
    void bestandKoppelenClick();
    // The file rules on a chosen file.
    void koppel(const QString& path);
    void koppelingVerwijderenClick();
    void opvolgendClick();
    void vorigeRevisiedatumClick();
    void revisiedatumClick();
    // "bijlage invoeren": true when stored.
    bool Invoeren1Click();

private:
    void fill();
    void setPreviousButtons();
    DocumentTabs::Attachment fields() const;
    bool oneFileTab() const;

    widgets::MainWindowServices& main_;
    DocumentTabs& tabs_;
    platform::StringGrid& grid_;
    int col_ = -1;
    bool fileChosen_ = false;
    bool stored_ = false;
};

} // namespace requests
