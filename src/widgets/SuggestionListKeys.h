#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;
class QListWidget;

namespace widgets {

// The keys of a search field with a list of suggestions below it. While the
// list is open, the down arrow in the field moves into the list and Enter
// takes the current entry; in the list, Enter takes the entry and the up
// arrow on the first entry goes back to the field. Every other key passes
// on, so a window handles its own extras (Escape, Enter with the list
// closed) in its own filter.
//
// Qt asks the filter installed last first: create this after the window has
// installed its own filters on the field and the list, so that the window
// only sees the keys this one leaves alone.
class SuggestionListKeys : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Whether the list is open for the field's keys; by default while
        // it is shown.
        std::function<bool()> open;
        // The down arrow also makes the first entry the current one, rather
        // than keeping the one that was current.
        bool downSelectsFirst = false;
    };

    // Installs itself on field and list and lives as long as field.
    SuggestionListKeys(QLineEdit* field, QListWidget* list, std::function<void()> take,
                       Options options);
    SuggestionListKeys(QLineEdit* field, QListWidget* list, std::function<void()> take);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOpen() const;

    QPointer<QLineEdit> field_;
    QPointer<QListWidget> list_;
    std::function<void()> take_;
    Options options_;
};

} // namespace widgets
