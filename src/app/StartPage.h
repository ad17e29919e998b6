#pragma once

#include "platform/Database.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QTextDocument;

namespace app {

// The start page: one row of `vorplando_opening`, the same for every
// company, shown by the main window while no project is open.
struct StartPageRow {
    QString tekst; // the stored form of the page's rich text
    QString kleur; // the background colour's name
};

// The first row of `vorplando_opening`; none when the table is empty.
std::optional<StartPageRow> readStartPage(platform::Database& db);

// The background colours of the start page in the order of the editor's
// colour menu ("clTeal" first, the editor's default).
QStringList startPageColourNames();
// The colour a stored name stands for: one of the names above, or a number
// in the stored colour form (decimal, or "$" and hexadecimal, blue in the
// high byte). Blanks and a "&" around or in the name are ignored. An invalid
// colour for anything else.
QColor startPageColour(const QString& name);

// The link under a character of the start page: line is the text of the
// line the character stands on, index its position there. The word around
// it is the longest run without a space that contains it; a word of at least
// five characters that begins with "www" or contains "@" is a link, given
// without a final full stop. Empty when the word is no link or the index
// lies outside the line.
QString startPageLink(const QString& line, int index);

// The start page as stored (the short form of the rich-text codec), restored
// and read into a document. False when it holds no readable rich text.
bool loadStartPageText(const QString& stored, QTextDocument& into);

// Stores the start page: the text in its stored form and the colour's name,
// in every row, together or not at all. Throws platform::DatabaseError.
void storeStartPage(platform::Database& db, const QString& tekst, const QString& kleur);

// Whether a start page link is a web address ("www...") rather than a mail
// address.
bool isWebLink(const QString& link);

} // namespace app
