// Search criteria over any text: names, words, places and their coordinates
// (stored rows of the place list), activity lines and the numbers typed into
// the search screen. Checking and building the statement must end, never
// crash, and whatever was typed must stay inside the statement's string
// literals: outside them only the statement's own words and numbers remain.
#include "addressbook/search/CriteriaEditing.h"
#include "addressbook/search/SubcontractorSearch.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {

// The statement with every '...' and "..." literal taken out; aborts on a
// literal that does not end.
QString outsideLiterals(const QString& sql) {
    QString out;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c != u'\'' && c != u'"') {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        for (; j < sql.size(); ++j) {
            if (sql.at(j) == u'\\') {
                ++j;
                continue;
            }
            if (sql.at(j) == c) {
                if (j + 1 < sql.size() && sql.at(j + 1) == c) { // a doubled quote
                    ++j;
                    continue;
                }
                break;
            }
        }
        if (j >= sql.size())
            std::abort();
        i = j;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace addressbook;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList f = text.split(u'\n');
    const auto field = [&](int i) {
        return i < f.size() ? f.at(i) : QString();
    };
    const auto flag = [&](int i) {
        return field(i).size() % 2 == 1;
    };

    SearchCriteria c;
    if (!field(0).isEmpty())
        c.names = field(0).split(u'|');
    c.area = static_cast<AreaOption>(field(1).size() % 3);
    c.radiusPlace = field(2);
    c.workAreaPlace = field(2);
    c.radiusKm = field(3);
    c.latitude = criteria::pointDecimal(field(4));
    c.longitude = criteria::pointDecimal(field(5));
    if (!field(6).isEmpty())
        for (const QString& line : field(6).split(u'|'))
            c.activities.push_back(criteria::activityOfLine(line));
    c.activityJoin = flag(7) ? Join::And : Join::Or;
    c.combination = static_cast<Combination>(field(7).size() % 3);
    if (!field(8).isEmpty())
        c.words = field(8).split(u'|');
    c.wordMatch = flag(9) ? WordMatch::Exact : WordMatch::Approximate;
    c.wordJoin = flag(10) ? Join::And : Join::Or;
    if (!field(11).isEmpty())
        for (const QString& key : field(11).split(u'|'))
            c.certificates.push_back({key, key});
    c.certificateJoin = flag(12) ? Join::And : Join::Or;
    c.turnover = field(13);
    c.staff = field(14);
    c.ratingOn = flag(15);
    c.rating = static_cast<int>(field(15).size()) - 3;
    c.ratingComparison = static_cast<RatingComparison>(field(16).size() % 3);
    c.trustedOnly = flag(17);

    // A containment pattern reads back as the text it was made from.
    const QString pattern = SubcontractorSearch::containsPattern(field(0));
    QString back;
    for (qsizetype i = 1; i + 1 < pattern.size(); ++i) {
        QChar ch = pattern.at(i);
        if (ch == u'\\')
            ch = pattern.at(++i);
        else if (ch == u'%' || ch == u'_')
            std::abort(); // a wildcard left unescaped
        back += ch;
    }
    if (back != field(0))
        std::abort();

    std::vector<SearchPlace> places;
    for (const QString& name : field(2).split(u'|'))
        places.push_back({name, field(4), field(5)});
    (void)criteria::placeSuggestions(places, field(3));

    if (SubcontractorSearch::validate(c))
        return 0;
    platform::Database db(platform::DatabaseSettings{}); // never connected here
    const QString sql = SubcontractorSearch(db, field(18)).statement(c);
    for (QChar ch : outsideLiterals(sql)) {
        const bool own = ch.isLetterOrNumber() || QStringLiteral(" `._,()=<>*+-").contains(ch);
        if (!own || ch.unicode() > 127)
            std::abort();
    }
    return 0;
}
