#pragma once

#include <QString>
#include <array>

// Where things stand in a project grid: one grid per document tab, the same
// data rows in each (work packages, under each its subcontractors, under each
// its e-mail rows), and per grid its own attachment columns.
namespace project::layout {

// --- columns -----------------------------------------------------------------
// Columns 0 to 18 are fixed; 19 and up hold one attachment each.
constexpr int ColGroup = 0;       // work-package number of the row's group
constexpr int ColCode = 1;        // row code (`regelcode`); empty on a work package
constexpr int ColMark = 2;        // selection mark "S"; the collapse control
constexpr int ColAddressee = 3;   // addressee; "internet" on a work package on the portal
constexpr int ColAttachments = 4; // "b"/"z" marks of a work package; attachment list
constexpr int ColWpCode = 5;      // work-package code; quote and download dates
constexpr int ColName = 6;        // description, name or template: a row is in use when set
constexpr int ColMailText = 7;    // the text of an e-mail row
constexpr int ColSequence = 8;    // unique row sequence number
constexpr int ColMemo = 9;        // memo of a subcontractor row
constexpr int ColQuote = 10;      // "wel", "niet" or "vervallen"
constexpr int ColAddressKey = 11; // address-book key of a subcontractor row
constexpr int ColAssessed = 12;   // "beoordeeld"
constexpr int ColMemoIcon = 13;
constexpr int ColStatusIcon = 14; // memo and price-request icons
constexpr int ColSelect = 15;     // second selection mark "S"
constexpr int ColSpare16 = 16;
constexpr int ColDetails = 17; // details and all-attachments icons
constexpr int ColState = 18;   // collapse state; price request; rejection mark
constexpr int FirstAttachmentCol = 19;
constexpr int FixedCols = 19;

// --- rows --------------------------------------------------------------------
constexpr int FirstDataRow = 10;
constexpr int FixedRows = 10;

// Header cells of columns 0 and 1.
constexpr int RowColumnCounter = 1;   // (1,1): last attachment number given out
constexpr int RowUniqueCounter = 2;   // (1,2): last unique row number given out
constexpr int RowTabName = 3;         // (1,3): the tab's name, the key of the grid
constexpr int RowGridNumber = 4;      // (1,4): the project-wide grid number
constexpr int RowShownName = 5;       // (1,5): the tab's name as shown
constexpr int RowSequenceCounter = 8; // (1,8): last row sequence number given out

// Header rows of an attachment column.
constexpr int RowAttachmentNumber = 0;
constexpr int RowLapsed = 1;      // "vervallen"; else the width the user gave the column
constexpr int RowUploadId = 2;    // empty until uploaded
constexpr int RowAllMarked = 3;   // "b": marked on every work package
constexpr int RowPath = 4;        // full path of the file
constexpr int RowDrawing = 5;     // drawing number
constexpr int RowDescription = 6; // the column is in use when set
constexpr int RowRevision = 7;
constexpr int RowFileName = 8; // shown file name
constexpr int RowAllMarkedIcon = 9;

// The send method of a tab, in (4,5): empty, every attachment is its own
// file; "e", the tab goes as one file.
constexpr int SendMethodCol = 4;
constexpr int SendMethodRow = 5;
constexpr int TabFileCol = 3; // (3,5): the file of a one-file tab
constexpr int TabFileRow = 5;
constexpr int TabUploadCol = 2; // (2,5): its upload id
constexpr int TabUploadRow = 5;

// The header block: columns 5 to 18 of rows 5 to 9, one merged cell.
constexpr int HeaderBlockCol = 5;
constexpr int HeaderBlockRow = 5;
constexpr int HeaderBlockCols = 14;
constexpr int HeaderBlockRows = 5;

// --- sizes -------------------------------------------------------------------
constexpr std::array<int, FixedCols> FixedColWidths = {0, 0, 18, 0, 0,  90, 298, 0,  0, 0,
                                                       0, 0, 0,  0, 18, 0,  0,   18, 0};
constexpr int AttachmentColWidth = 100;
constexpr int DefaultRowHeight = 22;
constexpr int IconRowHeight = 12; // row 9
// The column count of a new grid is taken from this width, the grid's
// initial default, before the real widths are set.
constexpr int InitialColWidth = 64;
// Rows 5 to 9 together, subtracted from the screen height for the first grid.
constexpr int HeaderHeight = 100;

// --- marks and texts -----------------------------------------------------------
inline const QString Marked = QStringLiteral("X");
inline const QString MarkedWhenLapsed = QStringLiteral("V");
inline const QString Selected = QStringLiteral("S");
inline const QString OnPortal = QStringLiteral("internet");
inline const QString Lapsed = QStringLiteral("vervallen");
inline const QString AllOfTab = QStringLiteral("b");
inline const QString AllOfAllTabs = QStringLiteral("z");
inline const QString Unknown = QStringLiteral("onbekend");
inline const QString OneFileTab = QStringLiteral("e");
// Column 18 of a work package: what of its group is hidden.
inline const QString CollapsedMails = QStringLiteral("1");
inline const QString CollapsedAll = QStringLiteral("2");

} // namespace project::layout
