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
    // Whether another template of the company than the loaded one has the
    // name, compared as the server compares names (so, with the schema's
    // binary collation, by case but without trailing blanks). Names are
    // trimmed throughout. The template this save would store (`stored`),
    // found under the name with the loaded one gone or none loaded, is what
    // a save whose outcome stayed unknown left: the user's own, not another.
    bool nameTaken(const QString& name, const QString& loadedName, const StoredTemplate& stored);
    enum class Saved { Yes, NameTaken };
    // Updates the template loaded as `loadedName` (which renames it), or
    // inserts a new one when there is none; refused when another template
    // of the company has the name. Throws platform::DatabaseError.
    Saved save(const QString& loadedName, const QString& name, const StoredTemplate& stored);
    // False when the company has no template of that name.
    bool remove(const QString& name);

private:
    // A template of that name, other than one named `except`.
    bool exists(const QString& name, const QString& except = {});
    bool ownUnconfirmed(const QString& name, const QString& loadedName,
                        const StoredTemplate& stored);

    platform::Database& db_;
    QString contractorId_;
};

} // namespace project
