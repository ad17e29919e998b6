#pragma once

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace project {

// The project information of one project as its `plivtor_projects` row
// holds it.
struct ProjectInfo {
    QString project_name;
    QString projectno;
    QString buildingtype;
    QString tendertype;
    QString contact_name;
    QString contact_par;
    QString contact_telephone;
    QString contact_email;
    QString street;
    QString zip_code;
    QString city;
    QString client;
    QString architect;
    QString constructor;
    QDate quotation_date; // invalid when the column is empty
    QDate tender_date;
    friend bool operator==(const ProjectInfo&, const ProjectInfo&) = default;
};

// The columns of the project information in the project row, each with the
// field that holds it, in the row's order: everything that reads, writes,
// versions or compares the project information goes through these lists.
struct ProjectInfoText {
    const char* column;
    QString ProjectInfo::*field;
};
struct ProjectInfoDate {
    const char* column;
    QDate ProjectInfo::*field;
};
inline constexpr ProjectInfoText kProjectInfoTexts[] = {
    {"project_name", &ProjectInfo::project_name},
    {"projectno", &ProjectInfo::projectno},
    {"buildingtype", &ProjectInfo::buildingtype},
    {"tendertype", &ProjectInfo::tendertype},
    {"contact_name", &ProjectInfo::contact_name},
    {"contact_par", &ProjectInfo::contact_par},
    {"contact_telephone", &ProjectInfo::contact_telephone},
    {"contact_email", &ProjectInfo::contact_email},
    {"street", &ProjectInfo::street},
    {"zip_code", &ProjectInfo::zip_code},
    {"city", &ProjectInfo::city},
    {"client", &ProjectInfo::client},
    {"architect", &ProjectInfo::architect},
    {"constructor", &ProjectInfo::constructor},
};
inline constexpr ProjectInfoDate kProjectInfoDates[] = {
    {"quotation_date", &ProjectInfo::quotation_date},
    {"tender_date", &ProjectInfo::tender_date},
};

// A place of the address base, with its coordinates as stored.
struct Place {
    QString plaats;
    QString location_lat;
    QString location_lng;
};

// The company has a project of the name a new project was to get; nothing
// was made.
class ProjectNameTaken : public std::runtime_error {
public:
    ProjectNameTaken();
};

// What the project information window reads from and writes to the shared
// database: its choice lists, the company's templates, and the new project's
// row.
class ProjectInfoStore {
public:
    explicit ProjectInfoStore(platform::Database& db) : db_(db) {}
    platform::Database& database() const { return db_; }

    // Every place, in the order of their names.
    std::vector<Place> places();
    QStringList buildingTypes();
    QStringList tenderTypes();
    // The names of the company's project templates.
    QStringList templateNames(const QString& contractorId);
    // Every project name of the company.
    QStringList projectNames(const QString& contractorKeyno);

    // True when the company has a project of that name (the server's
    // comparison, which ignores letter case). This user's own new row of
    // that name, whose insert or first save stayed unconfirmed (below), does
    // not count.
    bool projectNameTaken(const QString& contractorKeyno, const QString& name);
    // Registers a new project of the company, dated today, and gives its
    // key; throws ProjectNameTaken when the company has a project of that
    // name already. The
    // check and the insert hold the lock of the company's account row, so
    // that of two users making a project of one name at the same moment
    // one is refused, while projects of different names are both made.
    // Everything else of the row is written by the project save. When the
    // COMMIT's reply is lost, the row is looked for by its key on a new
    // connection: found, its key; not there, a DatabaseError that says
    // nothing was done; neither known, one that says the outcome is
    // unknown, and the row is remembered as this user's own new row.
    QString insertProject(const QString& contractorKeyno, const QString& name, const QDate& today);
    // Remembers a new row of the company as this user's own until the next
    // insertProject: its name does not count as taken, and an insert of that
    // name goes on with the row while it is there instead of making a
    // second. For a new project whose first save may have stored into it,
    // or could not be undone.
    void keepNewProject(const QString& contractorKeyno, const QString& projectKeyno,
                        const QString& name);
    // Forgets it: the new project is given up.
    void forgetNewProject() { ownNewRow_.reset(); }
    // Removes a new project row of the company that no save has stored into
    // (a new project whose first save failed); a row that holds a save
    // stays. Gives whether it removed the row.
    bool deleteProject(const QString& projectKeyno, const QString& contractorKeyno);

    // The information of one of the company's projects; none when the row is
    // not there (or belongs to another company).
    std::optional<ProjectInfo> load(const QString& projectKeyno, const QString& contractorKeyno);
    // The information in the current row of a select on `plivtor_projects`.
    static ProjectInfo fromRow(const platform::Query& row);
    // The columns fromRow reads, for a select that names its columns.
    static const QString& rowColumns();

    // A statement that changes or removes one project row of a company is
    // made of these: its start, then (for a change) the columns it sets,
    // then the row's condition. The row is found by its key alone: left to
    // choose, the server goes through the company's index for a company of
    // a few large projects, and so reads and locks every project of the
    // company, megabytes each, and waits for another user's save of another
    // project.
    static const QString& updateProjectRow(); // "UPDATE ... SET "
    static const QString& deleteProjectRow();
    static QString projectRow(const QString& projectKeyno, const QString& contractorKeyno);

private:
    QStringList column(const QString& statement, const QString& field);
    // The keys of the company's projects of that name.
    QStringList projectsNamed(const QString& contractorKeyno, const QString& name);
    // The key of this user's own new row of that name; empty when there is
    // none.
    QString ownNewRow(const QString& contractorKeyno, const QString& name) const;

    platform::Database& db_;
    struct NewRow {
        QString contractorKeyno;
        QString projectKeyno;
        QString name;
    };
    std::optional<NewRow> ownNewRow_;
};

} // namespace project
