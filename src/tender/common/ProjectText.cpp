#include "tender/common/ProjectText.h"

#include "platform/Database.h"
#include "platform/LostReply.h"
#include "project/ProjectInfoStore.h"

namespace tender {

QString ProjectText::where(const QString& projectKeyno) const {
    return project::ProjectInfoStore::projectRow(projectKeyno, contractorKeyno_);
}

std::optional<QString> ProjectText::stored(const QString& projectKeyno) const {
    platform::Query query(db_);
    query << QStringLiteral("select `%1` from `plivtor_projects`").arg(column_)
          << where(projectKeyno);
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    return query.field(column_);
}

QString ProjectText::load(const QString& projectKeyno) const {
    return stored(projectKeyno).value_or(QString());
}

ProjectText::Saved ProjectText::save(const QString& projectKeyno, const QString& opened,
                                     const QString& text) const {
    OwnText own(opened);
    return save(projectKeyno, own, text);
}

ProjectText::Saved ProjectText::save(const QString& projectKeyno, OwnText& own,
                                     const QString& text) const {
    Saved saved = Saved::Yes;
    try {
        saved = writeIfOwn(projectKeyno, own, text);
    } catch (const platform::DatabaseError& lost) {
        if (!lost.outcomeUnknown())
            throw;
        // Not even the stored text could be read after a lost COMMIT reply.
        saved = Saved::OutcomeUnknown;
    }
    if (isStored(saved))
        own.confirm(text);
    else if (saved == Saved::OutcomeUnknown)
        own.leaveUnconfirmed(text);
    return saved;
}

ProjectText::Saved ProjectText::writeIfOwn(const QString& projectKeyno, const OwnText& own,
                                           const QString& text) const {
    // Looked for without a lock first: a locking read of a row that is not
    // there (a project another user deleted) would lock the gap where it
    // would go, in which other users make their new projects.
    if (platform::readKeys(db_,
                           QStringLiteral("select 1 from `plivtor_projects`") + where(projectKeyno))
            .isEmpty())
        return Saved::RowGone;
    platform::Transaction transaction(db_);
    platform::Query query(db_);
    // A locking read: a save that waited for another's lock sees what that
    // one wrote, not the snapshot from before the wait.
    query << QStringLiteral("select `%1` from `plivtor_projects`").arg(column_)
          << where(projectKeyno) << QStringLiteral(" for update");
    query.open();
    if (query.isEmpty())
        return Saved::RowGone;
    const QString stored = query.field(column_);
    if (stored == text)
        return Saved::Yes;
    if (!own.isOwn(stored))
        return Saved::ChangedMeanwhile;
    query.clear();
    query << project::ProjectInfoStore::updateProjectRow() + QStringLiteral("`%1`=?").arg(column_)
          << where(projectKeyno);
    query.bind(text);
    query.execute();
    // A lost COMMIT reply: the stored text tells, on a new connection,
    // whether it was done.
    bool foundAfterLostReply = false;
    platform::commitFindingOut(transaction, [&] {
        foundAfterLostReply = this->stored(projectKeyno) == text;
        return foundAfterLostReply;
    });
    return foundAfterLostReply ? Saved::YesAfterLostReply : Saved::Yes;
}

std::optional<QString> ProjectText::told(Saved saved, const SaveTexts& texts) {
    switch (saved) {
    case Saved::Yes:
        break;
    case Saved::YesAfterLostReply:
        return QStringLiteral("De verbinding met de database werd verbroken terwijl %1 werd "
                              "vastgelegd; daarna is nagegaan dat %1 wel is opgeslagen.")
            .arg(texts.what);
    case Saved::ChangedMeanwhile:
        return texts.changedMeanwhile;
    case Saved::RowGone:
        return texts.rowGone;
    case Saved::OutcomeUnknown:
        return QStringLiteral("Het is niet bekend of %1 is opgeslagen: de verbinding met de "
                              "database werd verbroken terwijl %1 werd vastgelegd, en daarna kon "
                              "niet worden nagegaan wat er is opgeslagen. Wat u invoerde staat "
                              "nog in het scherm; sla het opnieuw op zodra de verbinding er weer "
                              "is.")
            .arg(texts.what);
    }
    return std::nullopt;
}

} // namespace tender
