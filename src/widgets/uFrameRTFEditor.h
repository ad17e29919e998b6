#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QKeyEvent;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBlock;
class QTextCursor;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace widgets {

// The face names of the screen's font families for a font list, sorted, each
// once and plain: a family that several foundries make is listed by its name
// alone ("C059", not "C059 [UKWN]"), which is also how it is chosen.
QStringList fontFaceNames();

// True for the keys that switch bold, italic and underline in a rich text:
// B, I or U with Ctrl or Alt.
bool isStyleKey(const QKeyEvent& key);

// The rich-text editor: a formatting toolbar over the text and a floating
// panel with the bookmarks ("bladwijzers") that e-mail templates use as
// placeholders. A host window places it in one of its panels, sets the text
// (RTF or plain), and reads it back as RTF for storage or as HTML for a mail.
class TfrmRTFEditor : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRTFEditor(QWidget* owner = nullptr);
    ~TfrmRTFEditor() override;

    // The names a bookmark may have, in the list's order.
    static const QStringList& bookmarkNames();

    // --- what hosts set and read
    // A complete RTF document (recognised by "{\rtf") or plain text; the
    // text shown counts as unchanged.
    void setText(const QString& text);
    // Whether the text changed since it was set or marked unchanged (after
    // the host stored it): a changed text is work that closing would lose.
    bool isModified() const;
    void setModified(bool modified);
    // Empties the text; emptying a text counts as changing it, so that the
    // host asks before closing as after typing.
    void clearText();
    QString rtf() const;
    QString plainText() const;
    QString GetHtml() const;
    // Shows or hides a button of the toolbar (ToolButton2 to ToolButton5).
    void setToolButtonVisible(QToolButton* button, bool visible);

    // True when `column` (the number of characters before the caret) lies
    // inside a bookmark of `line`.
    bool is_bladwijzer(const QString& line, int column) const;
    static bool isInsideBookmark(const QString& line, int column, const QStringList& names);

    // The frame's modal boxes. Hosts and tests may replace them; by default
    // they show a message box and the colour dialog.
    std::function<void(const QString& caption, const QString& text)> errorBox;
    std::function<std::optional<QColor>(const QColor& initial)> chooseColor;

    // --- components, named as hosts know them
    QTextEdit* RTFControl = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QComboBox* Fontname = nullptr;
    QComboBox* FontSize = nullptr;
    QToolButton* BoldButton = nullptr;
    QToolButton* ItalicButton = nullptr;
    QToolButton* UnderlineButton = nullptr;
    QToolButton* LeftAlign = nullptr;
    QToolButton* CenterAlign = nullptr;
    QToolButton* RightAlign = nullptr;
    QToolButton* BulletsButton = nullptr;
    QToolButton* FontColor = nullptr;
    QToolButton* Superscript = nullptr;
    QToolButton* Subscript = nullptr;
    QToolButton* DecIndent = nullptr;
    QToolButton* IncIndent = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QFrame* bladwijzerpanel = nullptr;
    QLabel* bladwijzertoppanel = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QLabel* Label6 = nullptr;
    QListWidget* bladwijzers = nullptr;
    QPushButton* bladwijzer_invoeren_tekstbutton = nullptr;
    QPushButton* bladwijzerscherm_sluiten_tekstbutton = nullptr;

public slots:
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void LeftAlignClick(QToolButton* sender);
    void BulletsButtonClick();
    void IncIndentClick();
    void DecIndentClick();
    void FontnameChange();
    void FontSizeChange();
    void FontColorClick();
    void SuperscriptClick();
    void SubscriptClick();
    void ToolButton2Click();
    void SpeedButton4Click();
    void bladwijzersDblClick();
    void RTFControlSelectionChange();
    // Puts the chosen bookmark as "[name]" at the cursor; false when no
    // bookmark is chosen.
    bool insertChosenBookmark();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildBookmarkPanel();
    QToolButton* addButton(const QString& hint, const QString& icon, bool checkable);
    void toggleStyle(int key);
    void forEachSelectedBlock(const std::function<void(QTextCursor&)>& change);
    void showSize(double points);
    void showFamily(const QString& family);

    bool dragging_ = false;
    QPoint dragLast_;
};

} // namespace widgets
