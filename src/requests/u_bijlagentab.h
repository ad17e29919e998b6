#pragma once

#include "requests/DocumentTabs.h"

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace widgets {
class MainWindowServices;
}

namespace requests {

// Tells the user about "|" and "~" typed or pasted into a name field and
// drops them; they separate the stored fields.
void refuseSeparators(QLineEdit* field, widgets::MainWindowServices& main);
// The revision date button of the tab dialogs: the date picker, starting at
// the field's date or today; OK writes the chosen date.
void pickRevisionDate(QLineEdit* field, widgets::MainWindowServices& main, QWidget* parent);

// A new document tab (`Tf_bijlagentab`, "nieuwe bijlagentab aanmaken"): a
// tab whose attachments go apart, or one sent as one file, which needs its
// file and may take the automatic headings. It stays open for the next tab.
class Tf_bijlagentab : public QDialog {
    Q_OBJECT
public:
    Tf_bijlagentab(widgets::MainWindowServices& main, DocumentTabs& tabs,
                   QWidget* parent = nullptr);

    int Tag = 0;
    QLineEdit* Edit1 = nullptr; // name
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLineEdit* Edit2 = nullptr; // file name; the path in its hint
    QString Edit2name;          // the name the file goes by
    QPushButton* bestand_koppelen = nullptr;
    QPushButton* koppeling_verwijderen = nullptr;
    QLineEdit* Edit4 = nullptr; // revision
    QPushButton* revisiedatum = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QAction* Invoeren1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    // Run after each new tab (the portal marks of the work packages).
    std::function<void()> afterAdd;

    void koppel(const QString& path);
    bool Invoeren1Click();
    int added() const { return added_; }

private:
    void sendMethodChanged();

    widgets::MainWindowServices& main_;
    DocumentTabs& tabs_;
    int added_ = 0;
};

} // namespace requests
