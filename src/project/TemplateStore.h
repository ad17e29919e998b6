#pragma once

#include "platform/Database.h"
#include "project/ProjectStore.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace project {

// The company's project templates in the shared table `projectonderleggers`;
// every statement carries the company's id.
class TemplateStore {
public:
    TemplateStore(platform::Database& db, QString contractorId)
        : db_(db), contractorId_(std::move(contractorId)) {}

    // The company's template names, as the "Openen" menu lists them.
    QStringList names();
    std::optional<StoredTemplate> load(const QString& name);
    // Whether another template of the company than this user's own has the
    // name, compared as the server compares names (so, with the schema's
    // binary collation, by case but without trailing blanks). Names are
    // trimmed throughout. This user's own template is the one an earlier
    // save of the template the window holds may have stored when its
    // outcome stayed unknown, when it is stored as that save would have
    // stored it; else the loaded one (`loadedName`); else, with the loaded
    // one gone or none loaded, the template stored under the name exactly
    // as this save would store it (`stored`).
    bool nameTaken(const QString& name, const QString& loadedName, const StoredTemplate& stored);
    enum class Saved { Yes, NameTaken };
    // Updates this user's own template (which renames it), or inserts a new
    // one when there is none; refused when another template of the company
    // has the name. Throws platform::DatabaseError. When it is not known
    // whether the save went through, what it would have stored is
    // remembered, and the next save of the same template finds it as this
    // user's own.
    Saved save(const QString& loadedName, const QString& name, const StoredTemplate& stored);
    // The window holds another template now (one it opened, or an empty
    // screen): what a save of the one before may have stored belongs to
    // that template, never to this one, which would otherwise be stored
    // over it or refused its own name.
    void otherTemplateHeld() { unconfirmed_.reset(); }
    // False when the company has no template of that name.
    bool remove(const QString& name);

private:
    // A template of that name, other than one named `except`.
    bool exists(const QString& name, const QString& except = {});
    // The name of this user's own template, as nameTaken describes it;
    // empty when there is none.
    QString ownName(const QString& name, const QString& loadedName, const StoredTemplate& stored);

    platform::Database& db_;
    QString contractorId_;
    // What a save of the template the window holds would have stored, when
    // its outcome stayed unknown.
    struct Unconfirmed {
        QString name;
        StoredTemplate stored;
    };
    std::optional<Unconfirmed> unconfirmed_;
};

} // namespace project
