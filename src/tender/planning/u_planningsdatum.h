#pragma once

#include "widgets/MainWindowServices.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenuBar;
class QTextEdit;
class QToolButton;

namespace tender {

// One planning date of a project with its memo, read only: the caller sets
// the two labels and the memo before showing it.
class Tf_planningsdatum : public QDialog {
    Q_OBJECT
public:
    explicit Tf_planningsdatum(widgets::MainWindowServices& main, QWidget* parent = nullptr);

    // Loads a whole RTF document into the memo; anything else leaves it empty.
    void setMemo(const QString& rtf);

    QMenuBar* MainMenu1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
    QToolButton* sluiten_menubutton = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTextEdit* RichEdit2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    widgets::MainWindowServices& main_;
};

} // namespace tender
