#pragma once

#include "addressbook/SubcontractorStatus.h"
#include "addressbook/WorkPackageEntry.h"
#include "platform/StringGrid.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace platform {
class Database;
}

namespace addressbook {

// One archived quote: a row of `oa_data`, with the company's telephone and
// e-mail from the address book.
struct ArchivedQuote {
    QString oa_id;
    QString project_id;
    QString volgno;
    QString naam;
    QString bedrag;
    QString verschil; // `verschil€`
    QString verschilp;
    QString oap;
    QString epp;
    QString kpp;
    QString datum;
    QString sortKey;
};

// One archived project; the columns of the archive's project list (the
// project details window reads them in this order), empty values as
// "onbekend".
struct ArchivedProject {
    enum Column {
        Key,
        Name,
        Number,
        Street,
        Zip,
        City,
        BuildingType,
        TenderType,
        Client,
        Architect,
        Constructor,
        TenderDate,
        Estimator,
        ColumnCount
    };
    std::array<QString, ColumnCount> columns;
    // A filter leaves it out ("vervalt").
    bool excluded = false;
    const QString& key() const { return columns[Key]; }
};

struct ArchiveContact {
    QString name;
    QString function;
    QString telephone;
    QString email;
    bool main = false;
};

// What the overview shows of one subcontractor, the same on each of its rows.
struct ArchivedSubcontractor {
    QString phone;
    QString email;
    // `onderaannemer` and `location_city` as the record holds them now.
    QString name;
    QString city;
    QDateTime registrationExpires;
    QString status;
    bool known = false; // the address book holds the record
    bool trusted = false;
    QString rating;
    QString memo;
    bool hasMemo = false;
    // The memo was changed in the record window during this visit.
    bool memoEdited = false;
    bool hasStatistics = false;
    std::vector<ArchiveContact> contacts;
    // The contact chosen for requests: an index into contacts, or -1 for
    // "calculatie afdeling" (the company's own telephone and e-mail).
    int chosen = -1;
    // The text that replaces the archived name after the record was saved.
    QString renamed;
};

// A row of the overview: a project header or a quote under it.
struct ArchiveRow {
    bool header = false;
    int project = -1; // index into projects()
    int quote = -1;   // index into quotes(); -1 on a header
    // A header whose quotes are shown ("open"); a quote hidden by collapsing.
    bool open = true;
    bool collapsed = false;
    // The quote's subcontractor is in the current work package.
    bool present = false;
};

// The archive of past quotes for one work package: the company's quotes of
// that activity code in its earlier projects, grouped by project, newest
// project first and by position within a project, with the company's
// judgements, the subcontractors' contacts and the filters on the projects.
//
// Everything is read in a fixed number of statements, each for all rows at
// once, whatever the number of quotes; the company's own rows only.
class QuoteArchiveOverview {
public:
    enum Filter { Client, Architect, Constructor, BuildingType, TenderType, FilterCount };
    // The project column each filter looks at.
    static constexpr std::array<int, FilterCount> FilterColumns = {
        ArchivedProject::Client, ArchivedProject::Architect, ArchivedProject::Constructor,
        ArchivedProject::BuildingType, ArchivedProject::TenderType};

    QuoteArchiveOverview(platform::Database& db, QString ownContractorId,
                         QString ownContractorKeyno);

    // Reads the archive of the activity code. False when it holds no quote
    // (the overview is then empty). Throws platform::DatabaseError.
    bool load(const QString& activityCode);
    // The statements load ran; a fixed number, not one per row.
    int statementCount() const { return statements_; }

    // Builds the overview from rows already read: the quotes in any order,
    // the projects and the subcontractors by id. Quotes with a negative or
    // unreadable position are left out; so are quotes of a project the
    // company does not own. Used by load and by the fuzz target.
    void build(std::vector<ArchivedQuote> quotes, std::vector<ArchivedProject> projects,
               QHash<QString, ArchivedSubcontractor> subcontractors);

    // The sort key: 100000000 minus the project id, then the position plus
    // 1000; empty when either is no number.
    static QString sortKey(const QString& projectId, const QString& volgno);
    // "name - city (aanbestedingsdatum date)", with the texts for an unknown
    // place and date.
    static QString headerText(const ArchivedProject& project);

    const std::vector<ArchivedQuote>& quotes() const { return quotes_; }
    const std::vector<ArchivedProject>& projects() const { return projects_; }
    const std::vector<ArchiveRow>& rows() const { return rows_; }
    const ArchivedSubcontractor& subcontractor(const QString& id) const;
    bool isEmpty() const { return quotes_.empty(); }
    // The quote's subcontractor id of a quote row; empty on a header.
    QString subcontractorIdOf(int row) const;
    // Column 13: the archived name, or the record's after a save.
    QString displayName(int row) const;
    SubcontractorStatus statusOf(const QString& id, const QDateTime& now) const;

    // --- filters -------------------------------------------------------------
    // The distinct values of the filter's column, not "onbekend" nor empty,
    // sorted.
    QStringList filterValues(Filter filter) const;
    // Each filter with a ticked value excludes every project whose value is
    // not ticked; the rows are rebuilt. False when no project remains.
    bool applyFilters(const std::array<QStringList, FilterCount>& ticked);
    bool hasVisibleProjects() const;

    // --- collapsing ------------------------------------------------------------
    // Hides or shows the quotes of the header row.
    void toggleProject(int headerRow);
    // "volledig" (every quote shown) or "beperkt" (headers only).
    void setExpanded(bool full);
    bool expanded() const { return expanded_; }
    bool isRowShown(int row) const;

    // --- contacts ----------------------------------------------------------------
    // "calculatie afdeling" and the names of the subcontractor's contacts;
    // empty when it has none.
    QStringList contactChoices(const QString& id) const;
    // The choice's index in contactChoices (0: "calculatie afdeling").
    int chosenIndex(const QString& id) const;
    // Chooses by the text of the list, for every row of the subcontractor.
    void chooseContact(const QString& id, const QString& text);
    // Name, telephone and e-mail of columns 18 to 20.
    ChosenContact chosenContact(const QString& id) const;

    // --- presence ------------------------------------------------------------------
    void markPresent(const QStringList& ids);
    void setPresent(const QString& id);

    // Reads the subcontractor's record, judgements and contacts again, after
    // its record window stored them; renamed tells that the name is now the
    // record's. Throws platform::DatabaseError.
    void reloadSubcontractor(const QString& id, bool renamed);

private:
    // The same from the numbers already read.
    static QString sortKeyOf(qint64 project, qint64 position);
    void readSubcontractors(const QStringList& ids, QHash<QString, ArchivedSubcontractor>& into);
    void rebuildRows();

    platform::Database& db_;
    QString own_;
    QString ownKeyno_;
    int statements_ = 0;
    std::vector<ArchivedQuote> quotes_;
    std::vector<ArchivedProject> projects_;
    QHash<QString, int> projectIndex_;
    QHash<QString, ArchivedSubcontractor> subcontractors_;
    std::vector<ArchiveRow> rows_;
    bool expanded_ = true;
};

// The work packages of a project grid for the archive's list: rows from 10
// on while column 6 is set, whose row code is empty.
struct ArchiveWorkPackage {
    QString description;
    QString code;
    int row = -1;
};
std::vector<ArchiveWorkPackage> archiveWorkPackages(const platform::StringGrid& grid);

} // namespace addressbook
