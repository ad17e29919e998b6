#include "app/StartPage.h"

#include "platform/TextCodec.h"

#include <array>

namespace app {

namespace {

struct NamedColour {
    const char* name;
    QRgb rgb;
};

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

// Destinations whose text is not part of the page.
bool isSkippedDestination(const QString& word) {
    static const QStringList skipped = {
        QStringLiteral("fonttbl"),    QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"), QStringLiteral("info"),
        QStringLiteral("pict"),       QStringLiteral("header"),
        QStringLiteral("footer"),     QStringLiteral("object"),
        QStringLiteral("listtable"),  QStringLiteral("listoverridetable")};
    return skipped.contains(word);
}

QString symbolFor(const QString& word) {
    if (word == QLatin1String("par") || word == QLatin1String("line"))
        return QStringLiteral("\n");
    if (word == QLatin1String("tab"))
        return QStringLiteral("\t");
    if (word == QLatin1String("ldblquote") || word == QLatin1String("rdblquote"))
        return QStringLiteral("\"");
    if (word == QLatin1String("lquote") || word == QLatin1String("rquote"))
        return QStringLiteral("'");
    if (word == QLatin1String("bullet"))
        return QString(QChar(0x2022));
    if (word == QLatin1String("endash"))
        return QString(QChar(0x2013));
    if (word == QLatin1String("emdash"))
        return QString(QChar(0x2014));
    return {};
}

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
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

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
    if (word.size() < 5 ||
        !(word.startsWith(QLatin1String("www")) || word.contains(QLatin1Char('@'))))
        return {};
    if (word.endsWith(QLatin1Char('.')))
        word.chop(1);
    return word;
}

bool isWebLink(const QString& link) {
    return link.startsWith(QLatin1String("www"));
}

QString startPagePlainText(const QString& stored) {
    QString rtf = QStringLiteral("{\\rt") + stored;
    rtf.replace(QLatin1String("!13"), QLatin1String("\r"));
    rtf.replace(QLatin1Char('`'), QLatin1Char('\\'));

    QString out;
    // Per open group: whether its text is skipped.
    QList<bool> skipping{false};
    int skipChars = 0; // characters after a \u that stand in for it
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf[i];
        const bool skip = skipping.last();
        if (c == QLatin1Char('{')) {
            skipping.append(skip);
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (skipping.size() > 1)
                skipping.removeLast();
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c != QLatin1Char('\\')) {
            if (skipChars > 0)
                --skipChars;
            else if (!skip)
                out += c;
            continue;
        }
        if (i + 1 >= n)
            break;
        const QChar next = rtf[i + 1];
        if (next == QLatin1Char('\'')) {
            const QString hex = rtf.mid(i + 2, 2);
            i += 3;
            bool ok = false;
            const int code = hex.toInt(&ok, 16);
            if (skipChars > 0)
                --skipChars;
            else if (ok && !skip)
                out += platform::decodeWindows1252(QByteArray(1, char(code)));
            continue;
        }
        if (!next.isLetter()) {
            ++i;
            if (next == QLatin1Char('*'))
                skipping.last() = true;
            else if (next == QLatin1Char('~') && !skip)
                out += QChar(0xA0);
            else if ((next == QLatin1Char('\\') || next == QLatin1Char('{') ||
                      next == QLatin1Char('}')) &&
                     !skip)
                out += next;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && rtf[j].isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit()))
            ++k;
        while (k < n && rtf[k].isDigit())
            ++k;
        const QString parameter = rtf.mid(j, k - j);
        if (k < n && rtf[k] == QLatin1Char(' '))
            ++k;
        i = k - 1;
        if (isSkippedDestination(word)) {
            skipping.last() = true;
        } else if (word == QLatin1String("u") && !skip) {
            int code = parameter.toInt();
            if (code < 0)
                code += 65536;
            out += QChar(char16_t(code));
            skipChars = 1;
        } else if (!skip) {
            out += symbolFor(word);
        }
    }
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace app
