/*
 * Turns the criteria of the search screen into one SELECT, runs it and hands back sorted hits or a
 * refusal. run() leads the way: validate() stops input that cannot be searched, statement() builds
 * the SQL, the records become SearchHit objects and sort() orders them. The helpers each build a
 * piece of SQL; the subqueries yield subcontractor ids, which in() ties to the outer table.
 * Different kinds of criteria are combined with AND, except activities and words under
 * Combination::Or. statement() dereferences the conversions that validate() has tested, so the two
 * must change together.
 */
#include "addressbook/search/SubcontractorSearch.h"

#include "platform/Database.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace addressbook {

using platform::Database;
using platform::Query;

namespace searchtexts {
QString noCriterion() {
    return QStringLiteral("U dient minimaal 1 zoekcriteria op te geven");
}
QString noActivityForCombination() {
    return QStringLiteral("Er dient minimaal één activiteit ingevoerd te zijn voordat u de "
                          "combinatie \"en\" of \"of\" kunt instellen om een combinatie "
                          "activiteiten/zoektermen te kunnen gebruiken");
}
QString noWordForCombination() {
    return QStringLiteral("Er dient minimaal één zoekterm/woord ingevoerd te zijn voordat u de "
                          "combinatie \"en\" of \"of\" kunt instellen om een combinatie "
                          "activiteiten/zoektermen te kunnen gebruiken");
}
QString radiusPlaceEmpty() {
    return QStringLiteral(
        "U heeft de bouwplaats bij optie radius vestigingsplaats onderaannemers niet ingevuld");
}
QString workAreaPlaceEmpty() {
    return QStringLiteral("U heeft de bouwplaats niet ingevuld");
}
QString placeNotTaken() {
    return QStringLiteral("U heeft nog geen plaats geselecteerd bij het werkgebied onderaannemers");
}
QString nothingFound() {
    return QStringLiteral("Er zijn geen onderaannemers die aan de zoekcriteria voldoen");
}
QString noCoordinates(const QString& place) {
    return QStringLiteral("Van de plaats \"%1\" zijn geen coördinaten bekend; zoeken binnen een "
                          "radius is daarom niet mogelijk. Kies een plaats uit de lijst of zoek "
                          "op werkgebied.")
        .arg(place);
}
QString notANumber(const QString& what) {
    return QStringLiteral("Bij %1 kunt u alleen een geheel getal invoeren").arg(what);
}
} // namespace searchtexts

namespace {

const QString Turnover = QStringLiteral("omzet");
const QString Staff = QStringLiteral("aantal personeelsleden");

std::optional<double> coordinate(const QString& text, double limit) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > limit)
        return std::nullopt;
    return value;
}

// A whole number of at most 18 digits, nothing else.
std::optional<qint64> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    // The largest qint64 has 19 digits, so 18 digits cannot overflow toLongLong(). Signs and
    // separators are refused by the loop below: "-5" and "1.000" both give nothing.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return t.toLongLong();
}

QString number(double value) {
    // 17 significant digits are enough to read back the same double, and QString::number() writes
    // a decimal point whatever the locale, as SQL requires.
    return QString::number(value, 'g', 17);
}

QStringList distinct(const QStringList& values) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& v : values)
        if (!seen.contains(v)) {
            seen.insert(v);
            out << v;
        }
    return out;
}

// An empty list gives empty text, and IN () is not valid SQL, so callers reach this only with at
// least one value.
QString quotedList(const QStringList& values) {
    QStringList quoted;
    for (const QString& v : values)
        quoted << Database::quote(v);
    return quoted.join(u',');
}

// The ids of a link table that hold every value (join "en") or any of them
// ("of") of one column.
QString everyOrAny(const QString& table, const QString& column, const QStringList& values,
                   Join join) {
    const QStringList unique = distinct(values);
    // The three texts go into one arg() call, which fills all places in a single pass. With
    // chained calls a "%2" or "%3" inside a value could be taken for a place marker.
    QString sql = QStringLiteral("SELECT `subcontractor_id` FROM `%1` WHERE `%2` IN (%3)")
                      .arg(table, column, quotedList(unique));
    // For codes A, A, B the list is A, B, and a subcontractor must have COUNT(DISTINCT) = 2.
    // Counting the duplicate would demand 3, which no subcontractor could reach. A single value
    // needs no grouping, because IN already decides it.
    if (join == Join::And && unique.size() > 1)
        sql += QStringLiteral(" GROUP BY `subcontractor_id` HAVING COUNT(DISTINCT `%1`)=%2")
                   .arg(column)
                   .arg(unique.size());
    return sql;
}

// Approximate finds the word anywhere within a tag and escapes its wildcards; otherwise the tag
// must equal the word.
QString wordCondition(const QString& word, WordMatch match) {
    return match == WordMatch::Approximate
               ? QStringLiteral("`tag_id` LIKE ") +
                     Database::quote(SubcontractorSearch::containsPattern(word))
               : QStringLiteral("`tag_id`=") + Database::quote(word);
}

// The ids with a search word for every typed word ("en") or for one of them.
QString wordsSubquery(const SearchCriteria& c) {
    const QStringList words = distinct(c.words);
    QStringList conditions;
    for (const QString& w : words)
        conditions << wordCondition(w, c.wordMatch);
    QString sql = QStringLiteral("SELECT `subcontractor_id` FROM `murvelin_subcontractor_tags` "
                                 "WHERE ") +
                  conditions.join(QStringLiteral(" OR "));
    // WHERE keeps the tags that match at least one word; HAVING then asks for a matching tag per
    // word, as SUM adds 1 for each tag that fits. Counting distinct tags would not do: with
    // approximate matching the one tag "betonvloer" answers both "beton" and "vloer".
    if (c.wordJoin == Join::And && words.size() > 1) {
        QStringList every;
        for (const QString& cond : conditions)
            every << QStringLiteral("SUM(") + cond + QStringLiteral(")>0");
        sql += QStringLiteral(" GROUP BY `subcontractor_id` HAVING ") +
               every.join(QStringLiteral(" AND "));
    }
    return sql;
}

// Only the codes reach the SQL. Chosen activities are kept apart by description, so two of them
// may share a code; everyOrAny() removes such duplicates.
QString activitiesSubquery(const SearchCriteria& c) {
    QStringList codes;
    for (const ChosenActivity& a : c.activities)
        codes << a.code;
    return everyOrAny(QStringLiteral("murvelin_subcontractor_profession_code"),
                      QStringLiteral("murvelin_profession_code"), codes, c.activityJoin);
}

QString in(const QString& subquery) {
    // The alias o is the one statement() gives the subcontractor table; renaming it there breaks
    // every condition built here.
    return QStringLiteral("o.`subcontractor_id` IN (") + subquery + u')';
}

QString statusCode(SubcontractorStatus status) {
    switch (status) {
    case SubcontractorStatus::Registered:
        return QStringLiteral("19");
    case SubcontractorStatus::Own:
        return QStringLiteral("22");
    case SubcontractorStatus::OtherCompany:
        return QStringLiteral("23");
    case SubcontractorStatus::Unmanaged:
        break;
    }
    // Reached by Unmanaged, which breaks out of the switch. Without a default label, compilers can
    // warn when a new status is not handled.
    return QStringLiteral("24");
}

// Most names are plain ASCII: those are folded in place, the rest as Qt does.
void appendFolded(QString& to, const QString& name) {
    // The whole name is scanned before anything is appended, so a name with one character outside
    // ASCII is folded completely by Qt and never half by each way.
    for (const QChar c : name)
        if (c.unicode() >= 0x80) {
            to += name.toCaseFolded();
            return;
        }
    for (const QChar c : name)
        to += c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 32) : c;
}

} // namespace

QString SearchHit::statusCode() const {
    return addressbook::statusCode(status);
}

QString SearchHit::sortKey() const {
    // Compares names with their case, unlike sort(), which builds its own keys and does not use
    // this one.
    return (trusted ? QStringLiteral("0") : QStringLiteral("1")) + statusCode() + name;
}

SubcontractorSearch::SubcontractorSearch(platform::Database& db, QString ownContractorId)
    : db_(db), own_(std::move(ownContractorId)) {}

QString SubcontractorSearch::containsPattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (QChar c : text) {
        // Puts a backslash before the LIKE wildcards and before the backslash itself, so typed
        // text matches literally: "50%" becomes "%50\%%", where only the outer percent signs are
        // wildcards. The result is still plain text that has to go through Database::quote().
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

// Gives the first refusal that applies, so the order of the tests decides which message the user
// sees. No value means that statement() can convert every number it needs.
std::optional<SearchRefusal> SubcontractorSearch::validate(const SearchCriteria& c) {
    // Turnover and staff holding only blanks count as not filled in. An area option counts even
    // without a place, so that the more specific refusal about the place follows instead of this
    // general one.
    const bool any = !c.names.isEmpty() || c.area != AreaOption::None || !c.activities.empty() ||
                     !c.words.isEmpty() || !c.certificates.empty() ||
                     !c.turnover.trimmed().isEmpty() || !c.staff.trimmed().isEmpty() ||
                     c.ratingOn || c.trustedOnly;
    if (!any)
        return SearchRefusal{searchtexts::noCriterion(), CriteriaField::None, false, true};
    // A combination links activities with words, so both lists must be filled. After this test,
    // Combination::Or implies that both subqueries can be built.
    if (c.combination != Combination::None) {
        if (c.activities.empty())
            return SearchRefusal{searchtexts::noActivityForCombination(), CriteriaField::None,
                                 true};
        if (c.words.isEmpty())
            return SearchRefusal{searchtexts::noWordForCombination(), CriteriaField::None, true};
    }
    if (c.area == AreaOption::Radius && c.radiusPlace.isEmpty())
        return SearchRefusal{searchtexts::radiusPlaceEmpty(), CriteriaField::RadiusPlace};
    if (c.area == AreaOption::WorkArea && c.workAreaPlace.isEmpty())
        return SearchRefusal{searchtexts::workAreaPlaceEmpty(), CriteriaField::WorkAreaPlace};
    if (c.area == AreaOption::Radius) {
        // Tested before the coordinates: while a typed place has not been taken from the list, the
        // message about choosing it comes first.
        if (c.radiusPlacePending)
            return SearchRefusal{searchtexts::placeNotTaken(), CriteriaField::RadiusPlace};
        const auto km = wholeNumber(c.radiusKm);
        // A radius that is no whole number gets the same refusal as a missing or impossible
        // coordinate. The limits 90 and 180 are the ranges of latitude and longitude in degrees.
        if (!km || !coordinate(c.latitude, 90) || !coordinate(c.longitude, 180))
            return SearchRefusal{searchtexts::noCoordinates(c.radiusPlace),
                                 CriteriaField::RadiusPlace};
    }
    if (c.area == AreaOption::WorkArea && c.workAreaPlacePending)
        return SearchRefusal{searchtexts::placeNotTaken(), CriteriaField::WorkAreaPlace};
    if (!c.turnover.trimmed().isEmpty() && !wholeNumber(c.turnover))
        return SearchRefusal{searchtexts::notANumber(Turnover), CriteriaField::Turnover};
    if (!c.staff.trimmed().isEmpty() && !wholeNumber(c.staff))
        return SearchRefusal{searchtexts::notANumber(Staff), CriteriaField::Staff};
    return std::nullopt;
}

// Gives an empty text in two cases: the criteria are refused, or they add no condition. Validating
// again here keeps the dereferences below valid for callers that did not validate first.
QString SubcontractorSearch::statement(const SearchCriteria& c, const QDateTime& now) const {
    if (validate(c))
        return {};
    QStringList where;
    // Several names widen the search, since one match is enough. The brackets keep this OR
    // together when it is joined to the other conditions with AND.
    if (!c.names.isEmpty()) {
        QStringList any;
        for (const QString& name : c.names)
            any << QStringLiteral("o.`onderaannemer` LIKE ") +
                       Database::quote(containsPattern(name));
        where << u'(' + any.join(QStringLiteral(" OR ")) + u')';
    }
    // Computes the great-circle distance in kilometres and compares it with the radius. Of the
    // places filled in below, %1 and %2 are the chosen place, %3 and %4 the stored columns and %5
    // the radius; a subcontractor exactly at the radius falls outside.
    if (c.area == AreaOption::Radius) {
        const QString lat = number(*coordinate(c.latitude, 90));
        const QString lng = number(*coordinate(c.longitude, 180));
        // Stored coordinates are text, sometimes with a decimal comma; an empty
        // one is no coordinate at all rather than the point 0,0. The cosine is
        // held within [-1, 1]: rounding can lift it just above 1 for a
        // subcontractor at the very place, and acos would then give NULL.
        const QString sLat = QStringLiteral("REPLACE(o.`location_lat`,',','.')");
        const QString sLng = QStringLiteral("REPLACE(o.`location_lng`,',','.')");
        where << QStringLiteral("TRIM(o.`location_lat`)<>'' AND TRIM(o.`location_lng`)<>''");
        where << QStringLiteral("(6371*ACOS(LEAST(1,GREATEST(-1,COS(RADIANS(%1))*COS(RADIANS(%3))"
                                "*COS(RADIANS(%4)-RADIANS(%2))+SIN(RADIANS(%1))*SIN(RADIANS(%3))"
                                "))))<%5")
                     .arg(lat, lng, sLat, sLng, QString::number(*wholeNumber(c.radiusKm)));
    }
    // A site of 'ALL' fits whatever place is given, even one that the place table does not know.
    // Otherwise the place is translated into its `gemeente`, and the subcontractor needs a site of
    // that name.
    if (c.area == AreaOption::WorkArea)
        where << in(QStringLiteral("SELECT `subcontractor_id` FROM `murvelin_subcontractor_sites` "
                                   "WHERE `site`='ALL' OR `site` IN (SELECT `gemeente` FROM "
                                   "`murvelin_plaatsen` WHERE `plaats`=") +
                    Database::quote(c.workAreaPlace) + QStringLiteral(")"));
    const bool hasActivities = !c.activities.empty();
    const bool hasWords = !c.words.isEmpty();
    // Only Or needs a form of its own. Without a combination and with And, both subqueries become
    // separate conditions, and the final AND requires both.
    if (c.combination == Combination::Or && hasActivities && hasWords) {
        where << u'(' + in(activitiesSubquery(c)) + QStringLiteral(" OR ") + in(wordsSubquery(c)) +
                     u')';
    } else {
        if (hasActivities)
            where << in(activitiesSubquery(c));
        if (hasWords)
            where << in(wordsSubquery(c));
    }
    if (!c.certificates.empty()) {
        QStringList keys;
        for (const ChosenCertificate& cert : c.certificates)
            keys << cert.key;
        where << in(everyOrAny(QStringLiteral("murvelin_subcontractor_certificates"),
                               QStringLiteral("cert_keyveld"), keys, c.certificateJoin));
    }
    // Both bounds are strict: with MoreThan and 500, a subcontractor at exactly 500 is left out.
    const auto bound = [](Bound b) {
        return b == Bound::MoreThan ? QStringLiteral(">") : QStringLiteral("<");
    };
    // Writes the parsed number rather than the typed text, so " 007 " becomes 7 in the SQL.
    if (!c.turnover.trimmed().isEmpty())
        where << QStringLiteral("o.`omzet`") + bound(c.turnoverBound) +
                     QString::number(*wholeNumber(c.turnover));
    if (!c.staff.trimmed().isEmpty())
        where << QStringLiteral("o.`aantal_personeelsleden`") + bound(c.staffBound) +
                     QString::number(*wholeNumber(c.staff));
    // The clamp keeps the compared rating within 0 to 10: a value of 12 is searched as 10.
    if (c.ratingOn) {
        const QString op = c.ratingComparison == RatingComparison::Greater ? QStringLiteral(">")
                           : c.ratingComparison == RatingComparison::Equal ? QStringLiteral("=")
                                                                           : QStringLiteral("<");
        // The ratings of every company count here; the sheet shows the own one.
        where << in(QStringLiteral("SELECT `subcontractor_id` FROM "
                                   "`murvelin_subcontractor_ratings_by_contractors` WHERE "
                                   "`rating_int`") +
                    op + QString::number(std::clamp(c.rating, 0, 10)));
    }
    // Happens when trustedOnly is the only criterion: it satisfies validate() but adds no
    // condition. Going on would end the SQL with a bare WHERE.
    if (where.isEmpty())
        return {};
    // The server compares the expiry with now (both local times): doing it
    // here would convert every row's time to an instant.
    return QStringLiteral("SELECT o.`subcontractor_id`,o.`onderaannemer`,"
                          "IFNULL(o.`registration_expires`>") +
           Database::quote(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) +
           QStringLiteral(
               ",0) AS "
               "`registered`,o.`status`,o.`location_country`,o.`mail_country`,o.`location_city`,"
               "o.`contact_phone`,o.`contact_email`,o.`keyveld`,"
               "EXISTS(SELECT 1 FROM `murvelin_contractor_subcontractor` t WHERE "
               "t.`contractor_id`=") +
           Database::quote(own_) +
           QStringLiteral(" AND t.`subcontractor_id`=o.`subcontractor_id`) AS `trusted` "
                          "FROM `murvelin_onderaannemers` o WHERE ") +
           where.join(QStringLiteral(" AND "));
}

// Gives either hits or a refusal. An empty result is reported as a refusal too, so a caller can
// test that one field; database errors are not caught here.
SearchOutcome SubcontractorSearch::run(const SearchCriteria& criteria, const QDateTime& now) {
    SearchOutcome outcome;
    if (auto refusal = validate(criteria)) {
        outcome.refusal = std::move(refusal);
        return outcome;
    }
    // The criteria have passed validate() by now, so an empty text can only mean that there is no
    // condition to search by.
    const QString sql = statement(criteria, now);
    if (sql.isEmpty()) { // only "betrouwbare onderaannemers": no filter ran
        outcome.refusal = SearchRefusal{searchtexts::nothingFound()};
        return outcome;
    }
    Query query(db_);
    query << sql;
    query.open();
    outcome.hits.reserve(static_cast<size_t>(query.recordCount()));
    // A name search can give tens of thousands of rows: each name is looked
    // up once, not once a row.
    const auto col = [&query](const char* name) {
        return query.column(QLatin1String(name));
    };
    // The positions belong to the opened result, so they are looked up after open(). The names
    // must match the column names and aliases in statement().
    const int id = col("subcontractor_id"), name = col("onderaannemer"), trusted = col("trusted"),
              registered = col("registered"), status = col("status"), city = col("location_city"),
              phone = col("contact_phone"), email = col("contact_email"), keyveld = col("keyveld"),
              locationCountry = col("location_country"), mailCountry = col("mail_country");
    for (query.first(); !query.eof(); query.next()) {
        SearchHit hit;
        hit.subcontractorId = query.field(id);
        hit.name = query.field(name);
        hit.trusted = query.value(trusted).toInt() != 0;
        hit.status =
            subcontractorStatus(query.value(registered).toInt() != 0, query.field(status), own_);
        hit.city = query.field(city);
        hit.phone = query.field(phone);
        hit.email = query.field(email);
        hit.keyveld = query.field(keyveld);
        hit.locationCountry = query.field(locationCountry);
        hit.mailCountry = query.field(mailCountry);
        outcome.hits.push_back(std::move(hit));
    }
    if (outcome.hits.empty()) {
        outcome.refusal = SearchRefusal{searchtexts::nothingFound()};
        return outcome;
    }
    sort(outcome.hits);
    return outcome;
}

void SubcontractorSearch::sort(std::vector<SearchHit>& hits) {
    // Names compare without regard to case first, so that "de Vries" does not
    // sort after every capital; equal names stay in a fixed order by id. A
    // name search can order tens of thousands of hits: the folded names are
    // made once, side by side in one block, and the hits themselves are
    // swapped into place instead of being copied.
    struct Key {
        // The folded name is kept as offset and length, not as a view, because the shared text is
        // still growing while the keys are made.
        int rank; // trusted first, then the status in the order of its code
        qsizetype from;
        qsizetype length;
        size_t hit;
    };
    qsizetype total = 0;
    for (const SearchHit& hit : hits)
        total += hit.name.size();
    QString folded;
    folded.reserve(total);
    std::vector<Key> keys;
    keys.reserve(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        const SearchHit& hit = hits[i];
        const qsizetype from = folded.size();
        // The length is measured in the folded text and not taken from hit.name, so it stays right
        // when folding changes the number of characters.
        appendFolded(folded, hit.name);
        // Adding 16 puts every untrusted hit behind every trusted one: status value 2 gives rank 2
        // when trusted and 18 when not. This holds as long as the status values stay between 0 and
        // 15.
        keys.push_back(
            {(hit.trusted ? 0 : 16) + static_cast<int>(hit.status), from, folded.size() - from, i});
    }
    // Made only now that folded has its final content; a view taken earlier would dangle if the
    // text were reallocated.
    const QStringView all(folded);
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        const int byFolded = all.sliced(a.from, a.length).compare(all.sliced(b.from, b.length));
        if (byFolded != 0)
            return byFolded < 0;
        // The comparison reads the hits through their original positions, so hits must stay
        // unmoved until the keys are sorted.
        const SearchHit& x = hits[a.hit];
        const SearchHit& y = hits[b.hit];
        if (const int c = x.name.compare(y.name); c != 0)
            return c < 0;
        return x.subcontractorId < y.subcontractorId;
    });
    // Follows each cycle of the permutation, so every hit moves once.
    std::vector<bool> placed(hits.size(), false);
    // keys[p].hit is the old position of the hit that belongs at p. With hits A, B, C and old
    // positions 2, 0, 1, the swaps give C, B, A and then C, A, B.
    for (size_t start = 0; start < keys.size(); ++start) {
        if (placed[start])
            continue;
        size_t at = start;
        // Each swap brings the right hit to at and carries the one from start onward. When the
        // cycle leads back to start, that hit already stands in its place, so the last position
        // needs no swap.
        while (keys[at].hit != start) {
            std::swap(hits[at], hits[keys[at].hit]);
            placed[at] = true;
            at = keys[at].hit;
        }
        placed[at] = true;
    }
}

} // namespace addressbook
