#pragma once

#include "ProjectGridFixture.h"
#include "platform/StringGrid.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"

#include <QSize>
#include <QString>

namespace testsupport {

// A small project as a user makes it, with something of every kind that the
// store must carry: two document tabs ("bestek", whose attachments go apart,
// and "tekeningen-A", sent as one uploaded file), attachments marked on work
// packages, two work packages, an address-book and a portal subcontractor,
// e-mail rows whose texts run over several lines and hold "\", "~" and "!",
// a price request, a memo, a collapsed work package and a comparison.
namespace sample {

// 26 columns (attachment columns 19 to 25, numbered 10 to 16) and 24 rows
// (data rows 10 to 23): small enough to read the stored text line by line.
inline const QSize Screen{600, 400};

// An RTF text of two paragraphs as the e-mail editor writes it, with a line
// break of each kind between its lines.
inline const QString MailText = QStringLiteral(
    "{\\rtf1\\ansi Geachte heer,\\par\r\nzie C:\\bouw~tekeningen!13 stuks!\\par\n}\r\n");
inline const QString PriceRequest = QStringLiteral("3~12~metselwerk\r\n4~12~1.250,5\r\n");

struct Rows {
    int metselwerk = 0;
    int stenen = 0;
    int stenenMail = 0;
    int stenenSheet = 0;
    int timmerwerk = 0;
    int portal = 0;
};

inline Rows build(project::ProjectGrids& grids) {
    using namespace project::layout;
    using namespace projectgrid;
    Rows r;
    platform::StringGrid& bestek = grids.grid_aanmaken(QStringLiteral("bestek"));
    describeAttachment(bestek, 19, QStringLiteral("bestek"));
    bestek.setCell(19, RowPath, QStringLiteral("/home/jan/Bouw|2024/bestek.pdf"));
    bestek.setCell(19, RowDrawing, QStringLiteral("B-01"));
    describeAttachment(bestek, 20, QStringLiteral("nota van inlichtingen"));
    bestek.setCell(20, RowPath, QStringLiteral("/home/jan/Bouw|2024/nota\\1.pdf"));
    bestek.setCell(20, RowUploadId, QStringLiteral("512"));

    platform::StringGrid& tekeningen = grids.grid_aanmaken(QStringLiteral("tekeningen-A"));
    tekeningen.setCell(TabFileCol, TabFileRow, QStringLiteral("/home/jan/Bouw|2024/tek.zip"));
    tekeningen.setCell(6, 5, QStringLiteral("tek.zip"));
    tekeningen.setCell(SendMethodCol, SendMethodRow, OneFileTab);
    tekeningen.setCell(TabUploadCol, TabUploadRow, QStringLiteral("77"));

    r.metselwerk = addWorkPackage(grids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    r.stenen = addSubcontractor(grids, r.metselwerk, QStringLiteral("eAB12cd34EF"),
                                QStringLiteral("Stenen BV - Utrecht"));
    grids.setCell(ColAddressee, r.stenen, QStringLiteral("Piet#030-1234567#piet@stenen.nl#"));
    r.stenenMail = addEmail(grids, r.stenen, QStringLiteral("abo"), QStringLiteral(",1-10,"));
    grids.setCell(ColMailText, r.stenenMail, MailText);
    r.stenenSheet =
        addEmail(grids, r.stenen, QStringLiteral("alv"), {}, QStringLiteral("afprijsstaat"));
    grids.setCell(ColState, r.stenenSheet, PriceRequest);
    bestek.setCell(19, r.metselwerk, Marked);

    // Timmerwerk: marked on every tab, answered through the portal, the
    // e-mail rows collapsed.
    r.timmerwerk =
        addWorkPackage(grids, QStringLiteral("24.10.00"), QStringLiteral("ruwbouwtimmerwerk"));
    grids.setCell(ColAttachments, r.timmerwerk, AllOfAllTabs);
    r.portal = addSubcontractor(grids, r.timmerwerk, QStringLiteral("i17"),
                                QStringLiteral("Hout & Co - Amersfoort"));
    grids.setCell(ColAddressKey, r.portal, QStringLiteral("24.10.00iXY98zz76AB"));
    grids.setCell(ColQuote, r.portal, QStringLiteral("wel"));
    grids.setCell(ColWpCode, r.portal, QStringLiteral("5-3-2024"));
    grids.setCell(ColMemo, r.portal, QStringLiteral("f1`ansi eerste!13tweede regel"));
    addEmail(grids, r.portal, QStringLiteral("alv"), {}, QStringLiteral("bedankt"));
    grids.setCell(ColState, r.timmerwerk, CollapsedMails);
    return r;
}

// The comparison of metselwerk: two quote columns of Stenen BV and a
// hand-made one, ranked; a description with "/" and a cell with a backtick.
inline void buildMirror(platform::StringGrid& mirror) {
    mirror.setColCount(11);
    mirror.setRowCount(1);
    mirror.setCell(0, 0, QStringLiteral("22.10.00"));
    mirror.setCell(1, 0, QStringLiteral("metselwerk/lijmwerk"));
    mirror.setCell(2, 0, QStringLiteral("Jan Jansen"));
    mirror.setCell(3, 0,
                   QStringLiteral("14^0^Stenen BV~14^1^eAB12cd34EF~19^0^eigen raming~19^1^ZZ1~"
                                  "3^11^metselwerk `schoon`~"));
    mirror.setCell(4, 0, QStringLiteral("eAB12cd34EF,"));
    mirror.setCell(5, 0,
                   QStringLiteral("1^Stenen BV^12.500^0^0 ^eAB12cd34EF^100^95^90^~"
                                  "2^eigen raming^13.000^500^4 ^ZZ1^104^99^94^~"));
    mirror.setCell(7, 0, QStringLiteral("begroting^13.000"));
    mirror.setCell(9, 0, QStringLiteral("eAB12cd34EF"));
    mirror.setCell(10, 0, QStringLiteral("ZZ1@1@f1@3@ansi raming!13stelpost@2@"));
}

} // namespace sample
} // namespace testsupport
