#include "project/ProjectStore.h"

#include "platform/Dates.h"
#include "platform/LostReply.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridsLoad.h"
#include "project/TemplateStore.h"

#include <utility>

using platform::Database;
using platform::Query;

namespace project {

namespace {

QString q(const QString& value) {
    return Database::quote(value);
}

// A date column's value: the date as year-month-day without leading zeros,
// or NULL for no date.
QString dateValue(const QDate& date) {
    return date.isValid() ? q(platform::formatStoredDate(date)) : QStringLiteral("NULL");
}

// What a save sets in the project row: the project information, the long
// texts (sent beside the statement) and the files.
QString projectRowAssignments(const ProjectSave& p) {
    QStringList set;
    for (const ProjectInfoText& column : kProjectInfoTexts)
        set << QLatin1String(column.column) + u'=' + q(p.info.*column.field);
    for (const ProjectInfoDate& column : kProjectInfoDates)
        set << QLatin1String(column.column) + u'=' + dateValue(p.info.*column.field);
    set << QStringLiteral("grids=?") << QStringLiteral("mirror=?")
        << QStringLiteral("begrotingsfile=") + q(storedFilePath(p.begrotingsfile))
        << QStringLiteral("emailonderlegger=") + q(p.emailonderlegger);
    return set.join(QStringLiteral(", "));
}

// The version of a project: what a save writes, as one short text, made of
// the project row's part and the planning row's part, a space between. The
// long texts (grids, comparisons) count by their length and checksum, which
// the server works out without sending them; the short fields and the
// planning row by a digest; a missing planning row is "-". The grids' part
// comes first, so that a read of the grids can give it while the other
// fields are read apart.
const QString kGridsVersion =
    QStringLiteral("CONCAT_WS(' ',IFNULL(LENGTH(`grids`),'-'),IFNULL(CRC32(`grids`),'-'))");

// The columns a save writes beside the project information and the long
// texts.
constexpr const char* kFileColumns[] = {"begrotingsfile", "emailonderlegger"};

// Two parts of a version put together as the server's CONCAT_WS(' ', ...)
// does, for a version whose parts were read apart.
QString joinedVersion(const QString& first, const QString& second) {
    return first + u' ' + second;
}

// The project row's part beside the grids.
const QString& rowVersionBesideGrids() {
    static const QString expression = [] {
        QStringList fields;
        const auto add = [&fields](const char* column) {
            fields << QStringLiteral("IFNULL(`%1`,'')").arg(QLatin1String(column));
        };
        for (const ProjectInfoText& column : kProjectInfoTexts)
            add(column.column);
        for (const ProjectInfoDate& column : kProjectInfoDates)
            add(column.column);
        for (const char* column : kFileColumns)
            add(column);
        return QStringLiteral("CONCAT_WS(' ',IFNULL(LENGTH(`mirror`),'-'),"
                              "IFNULL(CRC32(`mirror`),'-'),MD5(CONCAT_WS(CHAR(31),") +
               fields.join(u',') + QStringLiteral(")))");
    }();
    return expression;
}

const QString& projectRowVersion() {
    static const QString expression = QStringLiteral("CONCAT_WS(' ',") + kGridsVersion +
                                      QLatin1Char(',') + rowVersionBesideGrids() + QLatin1Char(')');
    return expression;
}

const QString kPlanningVersion =
    QStringLiteral("MD5(CONCAT_WS(CHAR(31),IFNULL(`datum_binnen`,''),IFNULL(`offertedatum`,''),"
                   "IFNULL(`datum_aanbesteding`,''),IFNULL(`data`,'')))");

QString planningCondition(const QString& contractorId, const QString& projectKeyno) {
    return QStringLiteral(" WHERE `aannemer_id`=") + q(contractorId) +
           QStringLiteral(" AND `project_keyveld`=") + q(projectKeyno);
}

QString planningRow(const QString& contractorId, const QString& projectKeyno) {
    return QStringLiteral(" FROM `cp_data`") + planningCondition(contractorId, projectKeyno);
}

// The version without the grids' part, as an expression on the project row.
// Outside a save only: the planning part is read by a subquery, which a
// locking read of the project row does not lock.
QString versionBesideGrids(const QString& contractorId, const QString& projectKeyno) {
    return QStringLiteral("CONCAT_WS(' ',") + rowVersionBesideGrids() +
           QStringLiteral(",IFNULL((SELECT ") + kPlanningVersion +
           planningRow(contractorId, projectKeyno) + QStringLiteral(" LIMIT 1),'-'))");
}

// The whole version as one column of a select on the project row, outside a
// save.
QString versionColumn(const QString& contractorId, const QString& projectKeyno) {
    return QStringLiteral("CONCAT_WS(' ',") + kGridsVersion + QLatin1Char(',') +
           versionBesideGrids(contractorId, projectKeyno) + QStringLiteral(") AS `opslagversie`");
}

// Whether a long text of `bytes` (none for NULL) came as the whole of what
// is stored, `storedBytes` by the server's LENGTH(): a server gives NULL for
// a value over its max_allowed_packet.
bool cameWhole(std::optional<qint64> bytes, std::optional<qint64> storedBytes) {
    return !storedBytes || bytes == storedBytes;
}

// The same for a value the driver gave, beside its LENGTH() as the driver
// gave it.
bool readWhole(const QVariant& value, const QVariant& storedBytes) {
    const std::optional<qint64> stored =
        storedBytes.isNull() ? std::nullopt : std::optional(storedBytes.toLongLong());
    if (value.isNull())
        return cameWhole(std::nullopt, stored);
    if (value.metaType().id() == QMetaType::QByteArray)
        return cameWhole(static_cast<const QByteArray*>(value.constData())->size(), stored);
    // The UTF-8 length of the text, counted without making it.
    qint64 bytes = 0;
    for (const QChar c : *static_cast<const QString*>(value.constData())) {
        const char16_t u = c.unicode();
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return cameWhole(bytes, stored);
}

// Puts the grids' stored bytes into the project in the form asked.
void takeGrids(QByteArrayView bytes, ProjectStore::Grids form, StoredProject& project) {
    switch (form) {
    case ProjectStore::Grids::AsText:
        project.grids = QString::fromUtf8(bytes);
        break;
    case ProjectStore::Grids::AsUtf8:
        project.gridsUtf8 = bytes.toByteArray();
        break;
    case ProjectStore::Grids::Parsed:
        project.parsedGrids = parseProjectGridsUtf8(bytes);
        break;
    }
}

} // namespace

ProjectTooLarge::ProjectTooLarge()
    : std::runtime_error((QStringLiteral("Het project is groter dan de databaseserver in één keer "
                                         "verstuurt en kan daarom niet worden geopend; het "
                                         "opgeslagen project blijft zoals het is.\n") +
                          platform::DatabaseError::packetLimitAdvice())
                             .toStdString()) {}

ProjectSavedMeanwhile::ProjectSavedMeanwhile()
    : std::runtime_error("Dit project is intussen door een ander opgeslagen; sla het op onder een "
                         "andere naam of open het opnieuw") {}

namespace {

QString tooBigText(SizeBound bound) {
    switch (bound) {
    case SizeBound::Tabs:
        return QStringLiteral("Het project heeft meer dan 1.000 bijlagentabs en zou opgeslagen "
                              "niet meer geopend kunnen worden. Verwijder tabs en sla het "
                              "daarna op.");
    case SizeBound::CellsBeyondText:
        return QStringLiteral("De tabellen van het project zijn veel groter dan wat erin staat en "
                              "zouden opgeslagen niet meer geopend kunnen worden. Verwijder "
                              "lege regels of bijlagekolommen en sla het daarna op.");
    case SizeBound::Cells:
    case SizeBound::None:
        break;
    }
    return QStringLiteral("Het project heeft meer dan 20 miljoen cellen (de regels maal de "
                          "kolommen van alle tabs samen) en zou opgeslagen niet meer geopend "
                          "kunnen worden. Verwijder tabs, regels of bijlagekolommen en sla het "
                          "daarna op.");
}

// The size of the grids the save writes, as opening counts it.
GridsSize sizeToSave(const ProjectSave& p) {
    if (!p.gridsToWrite.empty())
        return sizeOf(p.gridsToWrite);
    if (!p.grids.isEmpty())
        return sizeToOpen(parseProjectGrids(p.grids));
    return sizeToOpen(parseProjectGridsUtf8(p.gridsUtf8));
}

} // namespace

ProjectTooBigToSave::ProjectTooBigToSave(SizeBound bound)
    : std::runtime_error(tooBigText(bound).toStdString()) {}

ProjectNotFound::ProjectNotFound()
    : std::runtime_error("Het project is niet gevonden in de database van uw account; het is "
                         "niet opgeslagen.") {}

QString ProjectStore::save(ProjectSave p) {
    savedAfterLostReply_ = false;
    // What opening would refuse is never stored: it would stay out of reach.
    if (const SizeBound bound = boundPassed(sizeToSave(p)); bound != SizeBound::None)
        throw ProjectTooBigToSave(bound);
    const QString thisRow = QStringLiteral(" from `plivtor_projects`") +
                            ProjectInfoStore::projectRow(p.projectKeyno, contractorKeyno_);
    // Looked for without a lock first: a locking read of a row that is not
    // there (a project another user deleted) would lock the gap where it
    // would go, in which other users make their new projects.
    if (platform::readKeys(db_, QStringLiteral("select 1") + thisRow).isEmpty())
        throw ProjectNotFound();
    platform::Transaction transaction(db_);
    Query query(db_);

    // Both rows the version covers are locked until the end, so that nothing
    // changes them halfway and no other save comes between the check and the
    // writes: the project row first, as every save does, so that two saves
    // never wait for each other crosswise. Each is read by a locking read
    // (the planning row once it is there), which sees what a save this one
    // waited for wrote.
    query << QStringLiteral("select ") + projectRowVersion() + thisRow +
                 QStringLiteral(" for update");
    query.open();
    if (query.isEmpty())
        throw ProjectNotFound();
    const QString rowVersion = query.field(0);
    const QString openedVersion = joinedVersion(
        rowVersion, lockPlanning(query, p.projectKeyno).value_or(QStringLiteral("-")));
    if (openedVersion != p.version && openedVersion != p.unconfirmedVersion)
        throw ProjectSavedMeanwhile();

    const ProjectInfo& i = p.info;
    query.clear();
    query << ProjectInfoStore::updateProjectRow() + projectRowAssignments(p) +
                 ProjectInfoStore::projectRow(p.projectKeyno, contractorKeyno_);
    // Sent as UTF-8; a text goes as soon as its bytes are made, and bytes
    // given as such go as they are, without a copy. Grids given as such are
    // written while they are sent, piece by piece, so that their text is
    // never held whole; the row stays locked meanwhile (tens of milliseconds
    // for a large project, a couple of hundred for the largest), which only
    // another write of the same row waits for; reading it does not. A
    // writer that fails leaves the statement unsent and the transaction
    // rolls back: nothing is written.
    if (!p.gridsToWrite.empty())
        query.bind(
            [grids = std::move(p.gridsToWrite)](const std::function<void(QByteArrayView)>& put) {
                writeProjectGridsUtf8(grids, put);
            });
    else
        query.bind(p.grids.isEmpty() ? std::exchange(p.gridsUtf8, QByteArray())
                                     : std::exchange(p.grids, QString()).toUtf8());
    query.bind(std::exchange(p.mirror, QString()).toUtf8());
    query.execute();

    const StoredPlanning& planning = p.planning;
    query.clear();
    query << QStringLiteral("UPDATE `cp_data` SET `datum_binnen`=") +
                 dateValue(planning.datum_binnen) + u','
          << QStringLiteral(" `offertedatum`=") + dateValue(planning.offertedatum) + u','
          << QStringLiteral(" `datum_aanbesteding`=") + dateValue(planning.datum_aanbesteding) +
                 u','
          << QStringLiteral(" `projectno`=") + q(i.projectno) + u','
          << QStringLiteral(" `projectnaam`=") + q(i.project_name) + u','
          << QStringLiteral(" `calculator`=") + q(i.contact_name) + u','
          << QStringLiteral(" `data`=") + q(planning.data)
          << planningCondition(contractorId_, p.projectKeyno);
    query.execute();

    if (p.archive) {
        // Deleted only when there: a delete that finds no rows locks the gap
        // where they would go, as a locking read does.
        const QString archiveRows = QStringLiteral(" from `oa_data` where `aan_id`=") +
                                    q(contractorId_) + QStringLiteral(" and `project_id`=") +
                                    q(p.projectKeyno);
        query.clear();
        query << QStringLiteral("select 1") + archiveRows + QStringLiteral(" limit 1");
        query.open();
        if (!query.isEmpty()) {
            query.clear();
            query << QStringLiteral("delete") + archiveRows;
            query.execute();
        }
        if (!p.archive->empty()) {
            query.clear();
            query << QStringLiteral("INSERT INTO `oa_data`")
                  << QStringLiteral("(`aan_id`, `oa_id`,`project_id`,`act_kode`,`volgno`,`naam`,"
                                    "`bedrag`,`verschil€`,`verschilp`,`oap`,`epp`,`kpp`,`datum`)")
                  << QStringLiteral("values");
            const QString datum = dateValue(i.tender_date);
            for (size_t n = 0; n < p.archive->size(); ++n) {
                const QuoteArchiveRow& r = (*p.archive)[n];
                const QString values = QStringList{q(contractorId_),
                                                   q(r.oa_id),
                                                   q(p.projectKeyno),
                                                   q(r.act_kode),
                                                   q(r.volgno),
                                                   q(r.naam),
                                                   q(r.bedrag),
                                                   q(r.verschil),
                                                   q(r.verschilp),
                                                   q(r.oap),
                                                   q(r.epp),
                                                   q(r.kpp),
                                                   datum}
                                           .join(u',');
                query << u'(' + values +
                             (n + 1 < p.archive->size() ? QStringLiteral("),")
                                                        : QStringLiteral(")"));
            }
            query.execute();
        }
    }
    // Both rows are this save's until it ends: the subquery sees them as
    // written.
    query.clear();
    query << QStringLiteral("select ") + versionColumn(contractorId_, p.projectKeyno) + thisRow;
    query.open();
    const QString saved = query.field(0);
    // A lost COMMIT reply: the stored version tells, on a new connection,
    // whether it was done; when it cannot be read, the version this save
    // would have made goes with the error, so that it can count as this
    // user's own afterwards.
    try {
        platform::commitFindingOut(transaction, [&] {
            savedAfterLostReply_ = version(p.projectKeyno) == saved;
            return savedAfterLostReply_;
        });
    } catch (const platform::DatabaseError& e) {
        if (e.outcomeUnknown())
            throw ProjectSaveUnconfirmed(e, saved);
        throw;
    }
    return saved;
}

std::optional<QString> ProjectStore::lockPlanning(Query& query, const QString& projectKeyno) {
    // A locking read of a row that is not there locks the gap where it would
    // go; two users' first saves of two new projects would each hold that
    // gap and wait for the other's to insert their own. So a planning row is
    // locked only when it is there, and a missing one is made at once, which
    // locks it alone. The project row's lock keeps every other save of this
    // project out meanwhile, so that what the plain read found stays true.
    query.clear();
    query << QStringLiteral("select 1") + planningRow(contractorId_, projectKeyno);
    query.open();
    if (query.isEmpty()) {
        query.clear();
        query << QStringLiteral("INSERT INTO `cp_data`(`aannemer_id`,`project_keyveld`) VALUES (") +
                     q(contractorId_) + u',' + q(projectKeyno) + u')';
        query.execute();
        return std::nullopt;
    }
    query.clear();
    query << QStringLiteral("select ") + kPlanningVersion +
                 planningRow(contractorId_, projectKeyno) + QStringLiteral(" for update");
    query.open();
    return query.field(0);
}

std::optional<QString> ProjectStore::version(const QString& projectKeyno) {
    Query query(db_);
    query << QStringLiteral("select ") + versionColumn(contractorId_, projectKeyno) +
                 QStringLiteral(" from `plivtor_projects`") +
                 ProjectInfoStore::projectRow(projectKeyno, contractorKeyno_);
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    return query.field(0);
}

std::optional<StoredProject> ProjectStore::load(const QString& projectKeyno, Grids grids) {
    // The grids, megabytes of them, are read by themselves and taken in the
    // form asked where they arrive in the server's reply; the rest of the
    // row through the driver, without the grids, so that the server fetches
    // them once. Both reads give the version beside the grids: a save
    // between them that changed more than the grids shows as two versions,
    // and the row is read again; one that changed only the grids leaves the
    // first read as true as the second. The other long texts of the row are
    // not read. The stored lengths come beside them: a server gives NULL for
    // a value over its max_allowed_packet, and the row must never be taken
    // as empty.
    const QString thisRow = QStringLiteral(" from `plivtor_projects`") +
                            ProjectInfoStore::projectRow(projectKeyno, contractorKeyno_);
    const QString besideGrids = versionBesideGrids(contractorId_, projectKeyno);
    const QString rowRead = QStringLiteral("select ") + ProjectInfoStore::rowColumns() +
                            QStringLiteral(",`mirror`,`begrotingsfile`,`emailonderlegger`,"
                                           "LENGTH(`mirror`) AS `mirror_bytes`,") +
                            besideGrids + QStringLiteral(" AS `naast_grids`") + thisRow;
    const QString gridsRead = QStringLiteral("select `grids`,LENGTH(`grids`),") + kGridsVersion +
                              QLatin1Char(',') + besideGrids + thisRow;
    Query query(db_);
    StoredProject project;
    for (int reads = 1;; ++reads) {
        query.clear();
        query << rowRead;
        query.open();
        if (query.isEmpty())
            return std::nullopt;
        bool sameVersion = false;
        const auto take = [&](const Database::RowView& row) {
            const QString besides = QString::fromUtf8(row[3].value_or(QByteArrayView()));
            sameVersion = besides == query.field(QStringLiteral("naast_grids"));
            if (!sameVersion)
                return;
            const auto number = [](std::optional<QByteArrayView> text) {
                return text ? std::optional(text->toLongLong()) : std::nullopt;
            };
            if (!cameWhole(row[0] ? std::optional<qint64>(row[0]->size()) : std::nullopt,
                           number(row[1])))
                throw ProjectTooLarge();
            project.version =
                joinedVersion(QString::fromUtf8(row[2].value_or(QByteArrayView())), besides);
            takeGrids(row[0].value_or(QByteArrayView()), grids, project);
        };
        if (!db_.readFirstRow(gridsRead, take))
            return std::nullopt; // removed meanwhile
        if (sameVersion)
            break;
        if (reads == 3)
            throw ProjectSavedMeanwhile();
    }
    const QVariant mirror = query.value(QStringLiteral("mirror"));
    if (!readWhole(mirror, query.value(QStringLiteral("mirror_bytes"))))
        throw ProjectTooLarge();
    project.info = ProjectInfoStore::fromRow(query);
    project.mirror = mirror.toString();
    project.begrotingsfile = filePathFromStored(query.field(QStringLiteral("begrotingsfile")));
    project.emailonderlegger = query.field(QStringLiteral("emailonderlegger"));
    return project;
}

std::optional<StoredPlanning> ProjectStore::loadPlanning(const QString& projectKeyno) {
    Query query(db_);
    query << QStringLiteral("select * from `cp_data` where")
          << QStringLiteral("`aannemer_id`=") + q(contractorId_) + QStringLiteral(" and")
          << QStringLiteral("`project_keyveld`=") + q(projectKeyno);
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    StoredPlanning planning;
    planning.datum_binnen = query.dateField(QStringLiteral("datum_binnen"));
    planning.offertedatum = query.dateField(QStringLiteral("offertedatum"));
    planning.datum_aanbesteding = query.dateField(QStringLiteral("datum_aanbesteding"));
    planning.data = query.field(QStringLiteral("data"));
    return planning;
}

bool ProjectStore::hasPortalDescription(const QString& projectKeyno) {
    try {
        Query query(db_);
        query << QStringLiteral("select `memo` from `plivtor_projects`")
              << ProjectInfoStore::projectRow(projectKeyno, contractorKeyno_);
        query.open();
        return !query.isEmpty() && !query.field(QStringLiteral("memo")).isEmpty();
    } catch (const platform::DatabaseError&) {
        return false;
    }
}

bool ProjectStore::remove(const QString& projectKeyno) {
    platform::Transaction transaction(db_);
    Query query(db_);
    query << ProjectInfoStore::deleteProjectRow()
          << ProjectInfoStore::projectRow(projectKeyno, contractorKeyno_);
    if (query.execute() == 0)
        return false;
    query.clear();
    query << QStringLiteral("delete from `cp_data` where `aannemer_id`=") + q(contractorId_) +
                 QStringLiteral(" and `project_keyveld`=") + q(projectKeyno);
    query.execute();
    // The quote archive keeps the project's quotes: the address book's
    // history of what each subcontractor offered.
    transaction.commit();
    return true;
}

QStringList ProjectStore::projectNames() {
    return ProjectInfoStore(db_).projectNames(contractorKeyno_);
}

QHash<QString, QString> ProjectStore::currentNames(const QStringList& ids) {
    QHash<QString, QString> names;
    if (ids.isEmpty())
        return names;
    Query query(db_);
    query << QStringLiteral("select distinct `subcontractor_id`,`onderaannemer`,`location_city` "
                            "from `murvelin_onderaannemers`")
          << QStringLiteral(" where `subcontractor_id`=") + q(ids.first());
    for (qsizetype n = 1; n < ids.size(); ++n)
        query << QStringLiteral(" or `subcontractor_id`=") + q(ids[n]);
    query.open();
    for (query.first(); !query.eof(); query.next())
        names.insert(query.field(QStringLiteral("subcontractor_id")),
                     query.field(QStringLiteral("onderaannemer")) + QStringLiteral(" - ") +
                         query.field(QStringLiteral("location_city")));
    return names;
}

std::optional<StoredTemplate> ProjectStore::loadTemplate(const QString& name) {
    return TemplateStore(db_, contractorId_).load(name);
}

TemplateSubcontractor ProjectStore::templateSubcontractor(const QString& subcontractorId) {
    TemplateSubcontractor s;
    Query query(db_);
    query << QStringLiteral("select * from `murvelin_onderaannemers` where ")
          << QStringLiteral("`subcontractor_id`=") + q(subcontractorId);
    query.open();
    if (query.isEmpty())
        return s;
    s.found = true;
    s.name = query.field(QStringLiteral("onderaannemer"));
    s.city = query.field(QStringLiteral("location_city"));
    const QString phone = query.field(QStringLiteral("contact_phone"));
    const QString email = query.field(QStringLiteral("contact_email"));

    // The subcontractor's own contact persons, then the company's for it;
    // the last one marked as the contact is the addressee.
    QString contact;
    for (const QString& condition : {QStringLiteral("`contractor_id` IS NULL"),
                                     QStringLiteral("`contractor_id`=") + q(contractorId_)}) {
        query.clear();
        query << QStringLiteral("select * from `murvelin_personeelgegevens` where ")
              << QStringLiteral("`subcontractor_id`=") + q(subcontractorId) +
                     QStringLiteral(" and ")
              << condition;
        query.open();
        for (query.first(); !query.eof(); query.next())
            if (query.field(QStringLiteral("contact_person")) == QLatin1String("1"))
                contact = query.field(QStringLiteral("name")) + u'#' +
                          query.field(QStringLiteral("telephone")) + u'#' +
                          query.field(QStringLiteral("email")) + u'#';
    }
    s.addressee = !contact.isEmpty()
                      ? contact
                      : QStringLiteral("calculatie afdeling#") + phone + u'#' + email + u'#';
    return s;
}

} // namespace project
