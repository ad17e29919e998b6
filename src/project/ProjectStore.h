#pragma once

#include "platform/Database.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridsSize.h"
#include "project/ProjectInfoStore.h"
#include "project/QuoteArchive.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform {
class StringGrid;
}

namespace project {

// What the project row holds besides the project information.
struct StoredProject {
    ProjectInfo info;
    QString grids;                       // empty when the grids were asked as bytes
    QByteArray gridsUtf8;                // the grids as the row's UTF-8 bytes, when asked so
    std::vector<StoredGrid> parsedGrids; // the grids read, when asked so
    QString mirror;
    QString begrotingsfile; // as a path (the row keeps "|" for separators)
    QString emailonderlegger;
    // What the stored texts were when read; a save hands it back.
    QString version;
};

// The project's planning row (`cp_data`).
struct StoredPlanning {
    QDate datum_binnen;
    QDate offertedatum;
    QDate datum_aanbesteding;
    QString data;
};

// Everything one save writes to the database.
struct ProjectSave {
    QString projectKeyno;
    ProjectInfo info;
    // The grids: as the main window saves them, the grids themselves, which
    // the save writes while it sends them, never holding their whole text;
    // else as text, or as the UTF-8 bytes the row takes. One of the three is
    // filled. The grids must stay as they are until the save returns.
    std::vector<const platform::StringGrid*> gridsToWrite;
    QString grids;
    QByteArray gridsUtf8;
    QString mirror;
    QString begrotingsfile; // as a path
    QString emailonderlegger;
    StoredPlanning planning;
    // None: the project has no comparison, its archive stays as it is.
    std::optional<std::vector<QuoteArchiveRow>> archive;
    // The version this user opened or last saved; the save is refused when
    // the stored row is no longer that one, nor `unconfirmedVersion`.
    QString version;
    // The version an earlier save of this user, whose outcome stayed
    // unknown, would have made: the server may have stored it, and then the
    // stored row is this user's own.
    std::optional<QString> unconfirmedVersion;
};

// A project template (`projectonderleggers`) as stored.
struct StoredTemplate {
    QString tabs;
    QString email;
    QString grid;

    friend bool operator==(const StoredTemplate&, const StoredTemplate&) = default;
};

// A subcontractor of the address book as a new project from a template shows
// it: its name, place and the addressee of its requests ("name#telephone#
// e-mail#" of its designated contact, else of its estimating department).
struct TemplateSubcontractor {
    bool found = false;
    QString name;
    QString city;
    QString addressee;
};

// The project's row is not there, or is another company's.
class ProjectNotFound : public std::runtime_error {
public:
    ProjectNotFound();
};

// The server gave less of the project than it holds (a project over the
// server's max_allowed_packet): nothing is opened.
class ProjectTooLarge : public std::runtime_error {
public:
    ProjectTooLarge();
};

// The project is beyond what opening takes (more tabs, more cells, or
// grids far larger than what they hold): saved, it would never open again.
// Nothing was written; what() says so in Dutch and what to remove.
class ProjectTooBigToSave : public std::runtime_error {
public:
    explicit ProjectTooBigToSave(SizeBound bound);
};

// Another user saved the project after this one opened or last saved it;
// nothing was written.
class ProjectSavedMeanwhile : public std::runtime_error {
public:
    ProjectSavedMeanwhile();
};

// The COMMIT of a save went out and neither its reply nor, on a new
// connection, the stored version could be read: the project may be stored
// or not (outcomeUnknown()). Gives the version the save would have made,
// for the next save to take as this user's own.
class ProjectSaveUnconfirmed : public platform::DatabaseError {
public:
    ProjectSaveUnconfirmed(const platform::DatabaseError& lost, QString version)
        : platform::DatabaseError(lost), version_(std::move(version)) {}
    const QString& version() const { return version_; }

private:
    QString version_;
};

// The company's projects in the shared database: the project row, its
// planning row and its quote archive, read and written for one company.
// Every statement carries the company's condition, so that a key of another
// company's project finds nothing.
class ProjectStore {
public:
    ProjectStore(platform::Database& db, QString contractorId, QString contractorKeyno)
        : db_(db), contractorId_(std::move(contractorId)),
          contractorKeyno_(std::move(contractorKeyno)) {}

    // Writes the project row, the planning row and the archive in one
    // transaction: all of it or, on any failure, nothing. Gives the version
    // of what it wrote, for the next save. Throws ProjectNotFound when the
    // row is gone or not the company's, ProjectSavedMeanwhile when the
    // stored row is not the version the save names, and
    // platform::DatabaseError for a failing statement. A project moved in
    // lets the save drop its long texts as soon as they are made ready for
    // sending, instead of holding them twice. When the connection is lost
    // with the COMMIT under way, the stored version tells on a new
    // connection: this save's means saved (savedAfterLostReply() then says
    // so), another means not saved, and when that cannot be read either a
    // ProjectSaveUnconfirmed says the outcome is unknown. Grids that opening
    // would refuse are refused first, with ProjectTooBigToSave.
    QString save(ProjectSave project);
    // Whether the last save was found stored only after its reply was lost.
    bool savedAfterLostReply() const { return savedAfterLostReply_; }

    // The version of the stored row as it is now; none when the row is gone
    // or not the company's.
    std::optional<QString> version(const QString& projectKeyno);

    // How load gives the grids: as text, as the row's UTF-8 bytes, or read
    // into their cells where they arrive in the server's reply, as opening
    // takes them, with no copy of their text at all. Throws ProjectTooLarge
    // when the server withholds or cuts a long text of the row, and
    // ProjectSavedMeanwhile when other saves change the row between its
    // reads time after time.
    enum class Grids { AsText, AsUtf8, Parsed };
    std::optional<StoredProject> load(const QString& projectKeyno, Grids grids = Grids::AsText);
    std::optional<StoredPlanning> loadPlanning(const QString& projectKeyno);
    // Whether the project is described on the portal (its `memo` is filled);
    // a failing statement counts as no.
    bool hasPortalDescription(const QString& projectKeyno);

    // Removes the project's row and its planning row, in one transaction;
    // false when the row is not the company's. Its quotes stay in the
    // archive.
    bool remove(const QString& projectKeyno);

    // The company's project names.
    QStringList projectNames();

    // The current "name - place" of address-book subcontractors, by id; ids
    // that are not found are missing.
    QHash<QString, QString> currentNames(const QStringList& ids);

    std::optional<StoredTemplate> loadTemplate(const QString& name);
    TemplateSubcontractor templateSubcontractor(const QString& subcontractorId);

private:
    // Locks the project's planning row inside a save, and gives its part of
    // the version; none when there was none (it is there now, empty).
    std::optional<QString> lockPlanning(platform::Query& query, const QString& projectKeyno);

    platform::Database& db_;
    QString contractorId_;
    QString contractorKeyno_;
    bool savedAfterLostReply_ = false;
};

} // namespace project
