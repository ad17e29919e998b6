#pragma once

#include <QString>
#include <QStringList>

namespace core {

// The e-mail templates of the `onderleggers` folder, split by whether their
// text holds the placeholder "[bijlagen]". Both lists are sorted and begin
// with the entry for "no template": " ?" for the list with attachments,
// "  ?" (two blanks) for the one without.
struct TemplateLists {
    QStringList bijlagen;      // templates with "[bijlagen]"
    QStringList geen_bijlagen; // templates without it

    static constexpr const char* kNoTemplateWith = " ?";
    static constexpr const char* kNoTemplateWithout = "  ?";

    // Every "*.txt" file of the folder (the extension in any case), by its
    // name in lower case with the extension. A missing folder gives the two
    // "no template" entries only.
    static TemplateLists read(const QString& folder);
};

// Sorts as the template lists do: without regard to case.
void sortTemplateNames(QStringList& names);

} // namespace core
