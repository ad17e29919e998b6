/*
 * Reads, writes and interprets the start page's stored text and colour. The text of
 * readStartPage() goes to loadStartPageText(), which turns it into rich text, and the colour to
 * startPageColour(). For a click, startPageLink() finds the word and isWebLink() then tells which
 * kind of link it is.
 */
#include "app/StartPage.h"

#include "core/RichTextCodec.h"
#include "platform/Rtf.h"

#include <array>

namespace app {

namespace {

struct NamedColour {
    const char* name;
    QRgb rgb;
};

// Serves both the list of names and the lookup, so the order here is the menu order and a new
// colour works in both.
constexpr std::array<NamedColour, 19> kColours = {{
    {"clTeal", qRgb(0, 128, 128)},         {"clBlack", qRgb(0, 0, 0)},
    {"clMaroon", qRgb(128, 0, 0)},         {"clGreen", qRgb(0, 128, 0)},
    {"clOlive", qRgb(128, 128, 0)},        {"clNavy", qRgb(0, 0, 128)},
    {"clPurple", qRgb(128, 0, 128)},       {"clGray", qRgb(128, 128, 128)},
    {"clSilver", qRgb(192, 192, 192)},     {"clRed", qRgb(255, 0, 0)},
    {"clLime", qRgb(0, 255, 0)},           {"clYellow", qRgb(255, 255, 0)},
    {"clBlue", qRgb(0, 0, 255)},           {"clFuchsia", qRgb(255, 0, 255)},
    {"clAqua", qRgb(0, 255, 255)},         {"clWhite", qRgb(255, 255, 255)},
    {"clMoneyGreen", qRgb(192, 220, 192)}, {"clSkyBlue", qRgb(166, 202, 240)},
    {"clCream", qRgb(255, 251, 240)},
}};

} // namespace

std::optional<StartPageRow> readStartPage(platform::Database& db) {
    platform::Query q(db);
    q << QStringLiteral("select * from `vorplando_opening`");
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return StartPageRow{q.field(QStringLiteral("tekst")), q.field(QStringLiteral("kleur"))};
}

QStringList startPageColourNames() {
    QStringList names;
    for (const NamedColour& c : kColours)
        names << QString::fromLatin1(c.name);
    return names;
}

// Names are tried first, without regard to case; only then is the text read as a number.
QColor startPageColour(const QString& name) {
    QString text = name;
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    for (const NamedColour& c : kColours)
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return QColor(c.rgb);
    bool ok = false;
    const qlonglong value = text.startsWith(QLatin1Char('$')) ? text.mid(1).toLongLong(&ok, 16)
                                                              : text.toLongLong(&ok, 10);
    // Negative numbers and the high byte name system colours, which have no
    // fixed value.
    if (!ok || value < 0 || value > 0xFFFFFF)
        return {};
    // The low byte is red: "$FF8000" gives red 0, green 128 and blue 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// In "a www12. b" index 3 gives begin 2 and end 8, so "www12." is found and "www12" returned.
QString startPageLink(const QString& line, int index) {
    if (index < 0 || index >= line.size() || line[index] == QLatin1Char(' '))
        return {};
    qsizetype begin = index;
    while (begin > 0 && line[begin - 1] != QLatin1Char(' '))
        --begin;
    qsizetype end = index;
    while (end < line.size() && line[end] != QLatin1Char(' '))
        ++end;
    QString word = line.mid(begin, end - begin).trimmed();
    // The length is tested before the full stop is removed, so "www1." passes and gives "www1".
    if (word.size() < 5 ||
        !(word.startsWith(QLatin1String("www")) || word.contains(QLatin1Char('@'))))
        return {};
    if (word.endsWith(QLatin1Char('.')))
        word.chop(1);
    return word;
}

// Expects a result of startPageLink(). A word with "@" that begins with "www" counts as a web
// address.
bool isWebLink(const QString& link) {
    return link.startsWith(QLatin1String("www"));
}

// The text is stored as given, so the caller must encode it first; loadStartPageText() does the
// reverse.
void storeStartPage(platform::Database& db, const QString& tekst, const QString& kleur) {
    platform::Transaction transaction(db);
    db.execute(QStringLiteral("UPDATE `vorplando_opening` SET tekst=") +
               platform::Database::quote(tekst));
    db.execute(QStringLiteral("UPDATE `vorplando_opening` SET kleur=") +
               platform::Database::quote(kleur));
    transaction.commit();
}

bool loadStartPageText(const QString& stored, QTextDocument& into) {
    return platform::readRtf(core::tekst_naar_rtf(stored), into);
}

} // namespace app
