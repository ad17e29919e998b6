/*
 * Loads the work package codes in code order into memory, so that searches run over that list
 * without the database and a picked entry can be turned back into its code.
 */
#include "comparison/assessment/CodePicker.h"

#include "platform/Database.h"

namespace comparison {

void CodePicker::load(platform::Database& db) {
    codes_.clear();
    platform::Query q(db);
    q << QStringLiteral("select murvelin_profession_code, murvelin_profession from "
                        "`murvelin_profession_codes` order by murvelin_profession_code");
    q.open();
    for (q.first(); !q.eof(); q.next())
        codes_.push_back({q.field(QStringLiteral("murvelin_profession_code")),
                          q.field(QStringLiteral("murvelin_profession"))});
}

QStringList CodePicker::search(const QString& text) const {
    QStringList result;
    if (text.isEmpty())
        return result;
    // Code and description are joined directly, so "21" and "beton" are also found by "1be".
    for (const Code& c : codes_)
        if ((c.code + c.description).contains(text, Qt::CaseSensitive))
            result.append(entry(c));
    return result;
}

// "21 - beton" is cut to "21 " and trimmed to "21".
QString CodePicker::codeOfEntry(const QString& entry) {
    const qsizetype dash = entry.indexOf(u'-');
    return dash < 0 ? QString() : entry.left(dash).trimmed();
}

} // namespace comparison
