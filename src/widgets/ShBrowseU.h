#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace widgets {

// Options of the folder picker, to be or-ed together.
enum SelectDirOption : unsigned {
    sdNewFolder = 1,   // a button that makes a new folder
    sdShowEdit = 2,    // an edit box in which a folder name can be typed
    sdShowShares = 4,  // shared folders (nothing more to show on this system)
    sdNewUI = 8,       // the resizable dialog (the only style here)
    sdShowFiles = 16,  // files as well as folders
    sdValidateDir = 32 // a typed name that is no folder is refused
};

// The folder picker's window: the folders below a root (and nothing above
// it), with the start folder `FDirectory` selected when it lies there.
class TSelectDirCallback : public QDialog {
    Q_OBJECT
public:
    // root: the folder the dialog shows with what lies below it; empty for
    // the whole file system. directory: the folder to select first; one that
    // does not exist is not selected (and FDirectory is emptied).
    TSelectDirCallback(const QString& caption, const QString& root, const QString& directory,
                       unsigned options, QWidget* parent = nullptr);

    QString FDirectory;

    QLabel* CaptionLabel = nullptr;
    QTreeView* FolderTree = nullptr;
    QLineEdit* EditBox = nullptr;           // only with sdShowEdit
    QPushButton* NewFolderButton = nullptr; // only with sdNewFolder
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    const QString& root() const { return root_; }
    // The selected folder (a file with sdShowFiles), or the root when
    // nothing is selected.
    QString selectedPath() const;
    // Selects a folder below the root; false when it is not there.
    bool selectPath(const QString& path);
    // The folder chosen on OK.
    const QString& chosenPath() const { return chosen_; }

    void accept() override;

private:
    void makeNewFolder();
    void selectionChanged();
    bool insideRoot(const QString& path) const;

    QString root_;
    unsigned options_;
    QFileSystemModel* model_ = nullptr;
    QString chosen_;
};

// Lets the user choose a folder below `root`. `directory` is the folder to
// select first and, when the result is true, the chosen one; a start folder
// that does not exist is emptied, and stays so on cancel.
bool SelectDirectory(const QString& caption, const QString& root, QString& directory,
                     QWidget* parent = nullptr, unsigned options = 0);

} // namespace widgets
