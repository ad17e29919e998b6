#pragma once

#include <QComboBox>
#include <QString>

namespace addressbook {

// Selects the project's e-mail template in a template list when the list
// holds it; otherwise the list keeps its choice.
inline void selectProjectTemplate(QComboBox& list, const QString& name) {
    if (name.isEmpty())
        return;
    if (const int index = list.findText(name, Qt::MatchFixedString); index >= 0)
        list.setCurrentIndex(index);
}

} // namespace addressbook
