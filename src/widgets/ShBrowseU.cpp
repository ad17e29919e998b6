/*
 * Shows a modal tree of folders under a root and hands back the path picked. SelectDirectory drops
 * a start folder that is no folder, runs the dialog and copies chosenPath() out only when it ended
 * with OK. Inside, the tree's current index is the single record of the selection: selectedPath()
 * reads it, selectPath() sets it, and an invalid index stands for the root itself. The edit box
 * mirrors that selection until accept() reads a typed name against it. Paths are compared as text,
 * so they pass through cleanAbsolute first.
 */
#include "widgets/ShBrowseU.h"

#include "platform/Dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace widgets {

namespace {

// Resolves a relative path against the working directory and folds "..", "." and doubled slashes,
// so that /data/a/../b becomes /data/b and insideRoot can compare plain text.
QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

TSelectDirCallback::TSelectDirCallback(const QString& caption, const QString& root,
                                       const QString& directory, unsigned options, QWidget* parent)
    : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("SelectDirectory"));
    setWindowTitle(caption);
    root_ = root.isEmpty() ? QDir::rootPath() : cleanAbsolute(root);
    if (!directory.isEmpty() && QFileInfo(directory).isDir())
        FDirectory = directory;

    auto* layout = new QVBoxLayout(this);
    CaptionLabel = new QLabel(caption, this);
    CaptionLabel->setWordWrap(true);
    layout->addWidget(CaptionLabel);

    model_ = new QFileSystemModel(this);
    model_->setReadOnly(true);
    QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot;
    if (options_ & sdShowFiles)
        filter |= QDir::Files;
    model_->setFilter(filter);
    model_->setRootPath(root_);

    FolderTree = new QTreeView(this);
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    FolderTree->setModel(model_);
    FolderTree->setRootIndex(model_->index(root_));
    FolderTree->setHeaderHidden(true);
    for (int column = 1; column < model_->columnCount(); ++column)
        FolderTree->hideColumn(column);
    FolderTree->setMinimumSize(320, 300);
    layout->addWidget(FolderTree);

    if (options_ & sdShowEdit) {
        EditBox = new QLineEdit(this);
        EditBox->setObjectName(QStringLiteral("EditBox"));
        layout->addWidget(EditBox);
    }

    auto* buttons = new QDialogButtonBox(this);
    if (options_ & sdNewFolder) {
        NewFolderButton =
            buttons->addButton(QStringLiteral("Nieuwe map maken"), QDialogButtonBox::ActionRole);
        connect(NewFolderButton, &QPushButton::clicked, this, &TSelectDirCallback::makeNewFolder);
    }
    OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The tree gets its selection model from setModel, so this connection must come after it.
    connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TSelectDirCallback::selectionChanged);
    if (!FDirectory.isEmpty())
        selectPath(FDirectory);
    selectionChanged();
}

bool TSelectDirCallback::insideRoot(const QString& path) const {
    const QString clean = cleanAbsolute(path);
    // A file system root already ends in a slash, so the prefix below would be "//", which no
    // clean path starts with.
    if (root_ == QDir::rootPath())
        return true;
    // The added slash keeps a sibling out: with root /data/work, /data/work/a is inside but
    // /data/work2 is not.
    return clean == root_ || clean.startsWith(root_ + u'/');
}

QString TSelectDirCallback::selectedPath() const {
    const QModelIndex current = FolderTree->currentIndex();
    if (!current.isValid())
        return root_;
    return cleanAbsolute(model_->filePath(current));
}

bool TSelectDirCallback::selectPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !insideRoot(path))
        return false;
    const QString clean = cleanAbsolute(path);
    // The root is not a row in the tree, so it is selected by clearing the current index, which
    // selectedPath() turns back into root_.
    if (clean == root_) {
        FolderTree->setCurrentIndex(QModelIndex());
        return true;
    }
    const QModelIndex index = model_->index(clean);
    if (!index.isValid())
        return false;
    FolderTree->setCurrentIndex(index);
    FolderTree->scrollTo(index);
    return true;
}

void TSelectDirCallback::selectionChanged() {
    if (EditBox)
        EditBox->setText(QFileInfo(selectedPath()).fileName());
}

void TSelectDirCallback::makeNewFolder() {
    const QString parentPath = selectedPath();
    if (!QFileInfo(parentPath).isDir())
        return;
    QDir parentDir(parentPath);
    QString name = QStringLiteral("Nieuwe map");
    // Tries Nieuwe map, then Nieuwe map (2), Nieuwe map (3) and on until a name is free.
    for (int n = 2; parentDir.exists(name); ++n)
        name = QStringLiteral("Nieuwe map (%1)").arg(n);
    if (parentDir.mkdir(name))
        selectPath(parentDir.filePath(name));
}

void TSelectDirCallback::accept() {
    QString path = selectedPath();
    if (EditBox) {
        const QString typed = EditBox->text().trimmed();
        // Text equal to the selected name is what selectionChanged put there, not something typed,
        // and an empty box leaves the selection in force too.
        if (!typed.isEmpty() && typed != QFileInfo(path).fileName()) {
            // A typed name is read from the selected folder (its parent when a
            // file is selected), and may not lead outside the root.
            const QString base = QFileInfo(path).isDir() ? path : QFileInfo(path).path();
            // filePath returns an absolute typed path as it is and ".." can climb, hence the
            // insideRoot test on the cleaned result.
            const QString candidate = cleanAbsolute(QDir(base).filePath(typed));
            const QFileInfo info(candidate);
            const bool valid = insideRoot(candidate) &&
                               (info.isDir() || ((options_ & sdShowFiles) && info.exists()));
            if (valid) {
                path = candidate;
            } else if (options_ & sdValidateDir) {
                platform::Dialogs::error(QStringLiteral("\"%1\" is an invalid path").arg(typed));
                // Returning before QDialog::accept keeps the dialog open with the text still in
                // the box.
                return;
            }
        }
    }
    chosen_ = path;
    QDialog::accept();
}

bool SelectDirectory(const QString& caption, const QString& root, QString& directory,
                     QWidget* parent, unsigned options) {
    if (!QFileInfo(directory).isDir())
        directory.clear();
    TSelectDirCallback dialog(caption, root, directory, options, parent);
    if (platform::Dialogs::execModal(dialog) != platform::Dialogs::ResultOk)
        return false;
    directory = dialog.chosenPath();
    return true;
}

} // namespace widgets
