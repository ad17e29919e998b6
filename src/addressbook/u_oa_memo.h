#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QPlainTextEdit;

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

// The company's memo on a subcontractor, read-only. With Tag 0 the window
// reads it itself: the memo of the subcontractor `oa_id` that the search
// sheet gives from its row `resultaatrij`. With any other Tag the caller
// has put the text into Memo1. The caller sets the caption; every way out
// gives 1.
class Tf_oa_memo : public QDialog {
    Q_OBJECT
public:
    explicit Tf_oa_memo(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    int Tag = 0;
    int resultaatrij = -1;
    QString oa_id;
    QPlainTextEdit* Memo1 = nullptr;
    QAction* menubutton_sluiten = nullptr;

    // Reads the memo when Tag is 0. Throws platform::DatabaseError.
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::MainWindowServices& services_;
    bool activated_ = false;
};

} // namespace addressbook
