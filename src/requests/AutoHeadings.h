#pragma once

#include "platform/StringGrid.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace project {
class AttachmentMarking;
}

namespace requests {

// One automatic heading: a section of a tab that is sent as one file.
struct AutoHeading {
    QString text;
    bool markAll = false; // marked on every work package ("kolom markering")
    friend bool operator==(const AutoHeading&, const AutoHeading&) = default;
};

// The installation's list of automatic headings, `autokoppenbestand.dat` in
// the program folder: one heading per line; a heading to be marked on every
// work package is followed by the marker "~" (double quote, tilde, double
// quote), and whatever follows the marker is ignored.
class AutoHeadings {
public:
    static QString fileName() { return QStringLiteral("autokoppenbestand.dat"); }
    static QString flagMarker() { return QStringLiteral("\"~\""); }
    static QString filePath(const QString& programFolder);

    // The headings of the file's text. A file from an older installation may
    // be Windows-1252; lines may end in CR LF, LF or CR. Lines that are empty
    // after trimming carry no heading and are left out.
    static QList<AutoHeading> parse(const QByteArray& bytes);
    // The file's text: each heading as typed, the marker after a flagged one,
    // every line ending in CR LF, UTF-8.
    static QByteArray format(const QList<AutoHeading>& headings);

    // The headings in the file; none when it does not exist. Throws
    // std::runtime_error with a Dutch text when it cannot be read.
    static QList<AutoHeading> read(const QString& path);

    // Why a list of rows from the editor cannot be saved; an empty message
    // when it can. `row` is the row to select (the second occurrence of a
    // duplicate), -1 when none.
    struct Refusal {
        QString message;
        int row = -1;
        bool refused() const { return !message.isEmpty(); }
    };
    static Refusal check(const QList<AutoHeading>& rows);
    // Checks the rows and, when they pass, writes the non-empty ones as the
    // whole new file, or leaves the old file as it was when writing fails
    // (std::runtime_error).
    static Refusal save(const QString& path, const QList<AutoHeading>& rows);

    // Makes the headings attachment columns of a new one-file tab's grid,
    // from column 19 on, each with the tab's file (3,5); a flagged heading is
    // marked on every work package. Columns are added as needed so that the
    // grid keeps one free column at its end.
    static void importInto(platform::StringGrid& grid, project::AttachmentMarking& marking,
                           const QList<AutoHeading>& headings);
};

} // namespace requests
