#pragma once

#include <QString>
#include <optional>

namespace platform {
class Database;
class DatabaseError;
} // namespace platform

namespace tender {

// What one window knows of a stored text: the text it read or last saved,
// and the text of a save of its own whose outcome could not be found out
// (the connection was lost while it was committed, and could not be asked
// afterwards). A stored text equal to either is this window's own, never
// another user's.
class OwnText {
public:
    OwnText() = default;
    explicit OwnText(QString confirmed) : confirmed_(std::move(confirmed)) {}

    const QString& confirmed() const { return confirmed_; }
    bool isOwn(const QString& stored) const {
        return stored == confirmed_ || stored == unconfirmed_;
    }
    // The text is known to be stored.
    void confirm(QString text) {
        confirmed_ = std::move(text);
        unconfirmed_.reset();
    }
    // The text may be stored, or the confirmed one may still be.
    void leaveUnconfirmed(QString text) { unconfirmed_ = std::move(text); }

private:
    QString confirmed_;
    std::optional<QString> unconfirmed_;
};

// A text column of the company's project row (`plivtor_projects`), such as
// the question list or the tender result. Every statement carries the company
// condition: another company's project reads as empty and is never written.
class ProjectText {
public:
    ProjectText(platform::Database& db, QString column, QString contractorKeyno)
        : db_(db), column_(std::move(column)), contractorKeyno_(std::move(contractorKeyno)) {}

    // The stored text; empty when there is none or the row is not the company's.
    // Statement errors are thrown.
    QString load(const QString& projectKeyno) const;

    enum class Saved {
        Yes,
        // The connection was lost while the save was committed; asked on a
        // new connection, the server holds the text written: it is stored.
        YesAfterLostReply,
        // The project's row is not there to write (it was deleted
        // meanwhile, or is another company's).
        RowGone,
        // Another user stored another text since this one was read.
        ChangedMeanwhile,
        // The connection was lost while the save was committed and the
        // server could not be asked afterwards: it is not known whether the
        // text is stored.
        OutcomeUnknown,
    };
    // Writes `text` when the stored text is still this window's own (`own`)
    // or already `text`: inside one transaction, with the row locked from
    // the check to the write, so that no other save comes between.
    // Otherwise nothing is written. The text goes beside the statement, not
    // quoted into it. A COMMIT whose reply was lost is found out by reading
    // the stored text on a new connection; `own` follows what is known to
    // be stored. Other statement errors, and a lost COMMIT found not done,
    // are thrown: then nothing is stored.
    Saved save(const QString& projectKeyno, OwnText& own, const QString& text) const;
    // The same for a window that read or last saved `opened`.
    Saved save(const QString& projectKeyno, const QString& opened, const QString& text) const;

    // Whether the text is stored after a save that ended so.
    static bool isStored(Saved saved) {
        return saved == Saved::Yes || saved == Saved::YesAfterLostReply;
    }
    // A window's own words for a save's outcomes: `what` names the text ("de
    // vragenlijst"); the other two say why it was not stored.
    struct SaveTexts {
        QString what;
        QString changedMeanwhile;
        QString rowGone;
    };
    // What the user is told of a save that ended so; nothing for a plain
    // save.
    static std::optional<QString> told(Saved saved, const SaveTexts& texts);

private:
    QString where(const QString& projectKeyno) const;
    std::optional<QString> stored(const QString& projectKeyno) const;
    Saved writeIfOwn(const QString& projectKeyno, const OwnText& own, const QString& text) const;

    platform::Database& db_;
    QString column_;
    QString contractorKeyno_;
};

} // namespace tender
