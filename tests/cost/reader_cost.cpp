// Reads one file from outside with one of the program's readers, in a
// process of its own, so that a test or a benchmark can measure what the
// reading costs (this process's peak memory and processor time, as its
// parent's wait4 gives them) without what ran before in the same process.
//
//   reader_cost read <reader> <file>   reads the file; prints the outcome on
//                                      one line: the reader's message, or
//                                      "gelezen" and what was read
//   reader_cost make <shape> <file>    writes a small file of that shape
//   reader_cost shapes                 lists the shapes, "<shape> <reader>"
//
// Readers: werkmap (a workbook's first sheet, whole), werkmap-a-h (its
// columns A to H of at most 100,000 rows), afprijsstaat (a
// returned pricing sheet), afprijsstaat-aantallen (the same, giving the
// quantities of its lines as the review shows them), begroting (an estimate), projectgrids (a
// project's stored grids), vragenlijst (a stored question list), and leeg
// (nothing: what the process itself costs).
#include "comparison/estimate/EstimateImport.h"
#include "comparison/pricing/PricingReadBack.h"
#include "platform/StringGrid.h"
#include "platform/XlsxReader.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "tender/questions/QuestionList.h"

#include "../support/DbfBytes.h"

#include <QCoreApplication>
#include <QFile>
#include <QSize>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <sys/resource.h>
#include <zip.h>

namespace {

using Members = std::vector<std::pair<const char*, QByteArray>>;

// The members deflated into a ZIP file, as spreadsheet programs and the
// estimating program write theirs.
bool writeZip(const QString& path, const Members& members) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : members) {
        zip_source_t* source =
            zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    return zip_close(archive) == 0;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Quantities of more digits than a spreadsheet shows (1,000000000000013,
// 1234567,891234567, 0,00000123456 and 0,00000000003) in the forms that
// spreadsheet programs store numbers in: seventeen significant digits, as
// Excel writes them, then the fewest digits that read back alike, with the
// exponent written as LibreOffice and others do.
const char* const kFineQuantities[] = {
    "1.0000000000000131", "1234567.8912345669", "1.23456E-6",   "3E-11",
    "1.000000000000013",  "1234567.891234567",  "1.23456E-006", "0.00000000003"};

const QByteArray kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets>"
    "<sheet name=\"Prijsaanvraag\" sheetId=\"1\"/></sheets></workbook>";

QByteArray sheet(const QByteArray& rows) {
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// A FoxPro table of `records` records alike.
QByteArray dbf(const std::vector<dbfbytes::Field>& fields, const QByteArray& record, int records) {
    return dbfbytes::table(0xF5, fields, QList<QByteArray>(records, record));
}

// A FoxPro memo file of 64-byte blocks whose one text starts at block 8,
// after the header.
QByteArray fpt(const QByteArray& text) {
    return dbfbytes::memoFile(dbfbytes::MemoForm::FoxPro, 64, {text});
}

// A structure table of the memo form whose memo field, 20 characters wide,
// points at block 2^57: times a block of 64 bytes, 2^63.
bool writeFarMemoPointer(const QString& path, dbfbytes::MemoForm form) {
    const QByteArray record = "KTP" + dbfbytes::pointer(quint64(1) << 57, 20) + "K1";
    const QByteArray stu =
        dbfbytes::table(dbfbytes::versionOf(form),
                        {{"TPE", 'C', 3}, {"ID", 'M', 20}, {"PRTID", 'C', 10}}, {record, record});
    return writeZip(path, {{"stu.dbf", stu}, {"stu.fpt", dbfbytes::memoFile(form, 64, {"K1"})}});
}

// A thousand cost lines whose six amounts are memos, every one of them the
// same block of a megabyte: a number followed by blanks.
bool writeMemoAmounts(const QString& path) {
    const int lines = 1000;
    QList<QByteArray> structure{"HDR0"};
    QList<QByteArray> costs;
    for (int i = 1; i <= lines; ++i) {
        const QByteArray id = QByteArray::number(i).leftJustified(10, ' ');
        structure << "KTP" + id;
        costs << id + QByteArray(10, ' ') + QByteArray(4, ' ') +
                     dbfbytes::pointer(8, 10).repeated(6) + "M1";
    }
    const QByteArray stu =
        dbfbytes::table(0xF5, {{"TPE", 'C', 3}, {"ID", 'C', 10}, {"PRTID", 'C', 10}}, structure);
    const QByteArray ktp = dbfbytes::table(0xF5,
                                           {{"KTPID", 'C', 10},
                                            {"VZPID", 'C', 10},
                                            {"STT", 'C', 4},
                                            {"HVH", 'M', 10},
                                            {"NTOARB", 'M', 10},
                                            {"NTOMTA", 'M', 10},
                                            {"NTOMTE", 'M', 10},
                                            {"NTOODA", 'M', 10},
                                            {"NTOTOT", 'M', 10},
                                            {"MIDID", 'C', 10}},
                                           costs);
    return writeZip(path, {{"stu.dbf", stu},
                           {"ktp.dbf", ktp},
                           {"ktp.fpt", fpt(QByteArray("12.50").leftJustified(1 << 20, ' '))}});
}

// A returned pricing sheet whose lines hold quantities of more digits than
// a spreadsheet shows, stored as Excel and LibreOffice store them.
bool writeFineQuantities(const QString& path) {
    QByteArray rows =
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>@afprijsstaat</t></is></c></row>";
    int row = 6;
    for (const char* quantity : kFineQuantities) {
        const QByteArray r = QByteArray::number(row++);
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"D" + r +
                "\"><v>" + quantity + "</v></c></row>";
    }
    return writeZip(path,
                    {{"xl/workbook.xml", kWorkbook}, {"xl/worksheets/sheet1.xml", sheet(rows)}});
}

// The shapes of small files made to cost: each with the reader it is for.
struct Shape {
    const char* name;
    const char* reader;
    std::function<bool(const QString&)> make;
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        // One cell that nests an element millions deep.
        {"werkmap-diep-genest", "afprijsstaat",
         [](const QString& path) {
             return writeZip(path,
                             {{"xl/workbook.xml", kWorkbook},
                              {"xl/worksheets/sheet1.xml",
                               sheet("<row><c t=\"str\"><v>" +
                                     QByteArray("<a>").repeated(3'000'000) + "</v></c></row>")}});
         }},
        // A workbook that lists millions of sheets.
        {"werkmap-miljoenen-bladen", "afprijsstaat",
         [](const QString& path) {
             return writeZip(
                 path, {{"xl/workbook.xml",
                         "<workbook><sheets>" +
                             QByteArray("<sheet name=\"a\" sheetId=\"1\"/>").repeated(3'000'000) +
                             "</sheets></workbook>"}});
         }},
        // Millions of cells of one number each.
        {"werkmap-miljoenen-cellen", "afprijsstaat",
         [](const QString& path) {
             const QByteArray row = "<row>" + QByteArray("<c><v>0</v></c>").repeated(8) + "</row>";
             return writeZip(path, {{"xl/workbook.xml", kWorkbook},
                                    {"xl/worksheets/sheet1.xml", sheet(row.repeated(500'000))}});
         }},
        // Forty thousand lines, every cell filled with a number of its own:
        // a sound file, larger than the others.
        {"afprijsstaat-vol", "afprijsstaat",
         [](const QString& path) {
             QByteArray rows;
             for (int r = 0; r < 40'000; ++r) {
                 rows += "<row>";
                 for (int c = 0; c < 8; ++c)
                     rows += "<c><v>" + QByteArray::number(r * 8 + c) + "</v></c>";
                 rows += "</row>";
             }
             return writeZip(
                 path, {{"xl/workbook.xml", kWorkbook}, {"xl/worksheets/sheet1.xml", sheet(rows)}});
         }},
        // A structure table whose every record points at one memo block.
        {"begroting-memo-herhaald", "begroting",
         [](const QString& path) {
             const QByteArray stu =
                 dbf({{"TPE", 'C', 3}, {"ID", 'M', 10}, {"PRTID", 'C', 10}},
                     "KTP" + QByteArray("         8") + QByteArray(10, ' '), 5000);
             return writeZip(path,
                             {{"stu.dbf", stu}, {"stu.fpt", fpt(QByteArray(65536 - 8, 'x'))}});
         }},
        // A memo pointer of 2^57 in each memo form.
        {"begroting-memowijzer-2^57-fpt", "begroting",
         [](const QString& path) {
             return writeFarMemoPointer(path, dbfbytes::MemoForm::FoxPro);
         }},
        {"begroting-memowijzer-2^57-dbt3", "begroting",
         [](const QString& path) {
             return writeFarMemoPointer(path, dbfbytes::MemoForm::DBase3);
         }},
        {"begroting-memowijzer-2^57-dbt4", "begroting",
         [](const QString& path) {
             return writeFarMemoPointer(path, dbfbytes::MemoForm::DBase4);
         }},
        // Cost lines whose amounts all point at one large memo block.
        {"begroting-memo-bedragen", "begroting", writeMemoAmounts},
        // Quantities of up to seventeen digits in the forms that store them.
        {"afprijsstaat-fijne-aantallen", "afprijsstaat-aantallen", writeFineQuantities},
        // Tables that declare and unpack to just under what an estimate may.
        {"begroting-groot-opgegeven", "begroting",
         [](const QString& path) {
             return writeZip(path, {{"stu.dbf", QByteArray(100, '\0')},
                                    {"stu.fpt", QByteArray(250 << 20, '\0')}});
         }},
        // Thousands of stored grids of no cells.
        {"projectgrids-duizenden-tabellen", "projectgrids",
         [](const QString& path) {
             QByteArray text = "#v2\r\n";
             for (int i = 0; i < 12'000; ++i)
                 text += "g" + QByteArray::number(i) + "-a-1-1\r\n";
             return writeFile(path, text);
         }},
        // A question list of a sheet for every line.
        {"vragenlijst-duizenden-bladen", "vragenlijst",
         [](const QString& path) {
             QByteArray text;
             for (int i = 0; i < 9'000; ++i)
                 text += "Blad " + QByteArray::number(i) + "~" + QByteArray::number(i) + "~" +
                         QByteArray::number(i) + "~3~1~1\r\n";
             return writeFile(path, text);
         }},
    };
    return all;
}

QString read(const QString& reader, const QString& path) {
    if (reader == QLatin1String("leeg"))
        return QStringLiteral("gelezen");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("onleesbaar: ") + path;
    if (reader == QLatin1String("werkmap") || reader == QLatin1String("werkmap-a-h")) {
        platform::XlsxReader workbook;
        if (!workbook.open(path))
            return workbook.error();
        // Whole, or as the pricing sheet's lines are read: A to H of at most
        // 100,000 rows.
        const auto values = reader == QLatin1String("werkmap") ? workbook.readSheet(0)
                                                               : workbook.readSheet(0, 100000, 8);
        if (!values)
            return workbook.error();
        return QStringLiteral("gelezen %1 x %2").arg(values->rowCount()).arg(values->colCount());
    }
    if (reader == QLatin1String("afprijsstaat")) {
        platform::StringGrid grid;
        const QString message = comparison::PricingReadBack::read(path, grid);
        return message.isEmpty() ? QStringLiteral("gelezen %1").arg(grid.rowCount()) : message;
    }
    if (reader == QLatin1String("afprijsstaat-aantallen")) {
        platform::StringGrid grid;
        const QString message = comparison::PricingReadBack::read(path, grid);
        if (!message.isEmpty())
            return message;
        QStringList quantities;
        for (int row = comparison::review::FirstLine; row < grid.rowCount(); ++row)
            quantities << grid.cell(comparison::review::Quantity, row);
        return QStringLiteral("gelezen ") + quantities.join(QStringLiteral(" | "));
    }
    if (reader == QLatin1String("begroting")) {
        platform::StringGrid grid;
        comparison::EstimateImport::layOut(grid);
        const QString message = comparison::EstimateImport::read(path, grid);
        return message.isEmpty() ? QStringLiteral("gelezen %1").arg(grid.rowCount())
                                 : message.split(u'\n').join(u' ');
    }
    if (reader == QLatin1String("projectgrids")) {
        project::ProjectGrids grids(QSize(1920, 1080));
        try {
            project::openStoredGrids(grids, file.readAll());
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("gelezen %1").arg(grids.count());
    }
    if (reader == QLatin1String("vragenlijst")) {
        tender::QuestionList list;
        tender::loadQuestionList(list, QString::fromUtf8(file.readAll()));
        return QStringLiteral("gelezen %1").arg(list.sheetCount());
    }
    return QStringLiteral("onbekende lezer ") + reader;
}

// The sanitizers reserve terabytes of address space. GCC names them by
// macro, clang by feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define READER_COST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define READER_COST_SANITIZED 1
#endif
#endif

} // namespace

#if defined(READER_COST_SANITIZED)
// AddressSanitizer holds freed blocks back (256 MB of them) to catch a later
// use; here they would count as the reader's memory and processor time.
// Overflows are still caught.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0";
}
#endif

namespace {

// A reader that goes astray ends here rather than take the machine: a
// few gigabytes of address space (not under the sanitizers) and a minute of
// processor time.
void limitThisProcess() {
#if !defined(READER_COST_SANITIZED)
    const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit cpu{60, 60};
    setrlimit(RLIMIT_CPU, &cpu);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    const QString command = args.value(1);
    if (command == QLatin1String("shapes") && args.size() == 2) {
        for (const Shape& s : shapes())
            std::printf("%s %s\n", s.name, s.reader);
        return 0;
    }
    if (command == QLatin1String("make") && args.size() == 4) {
        for (const Shape& s : shapes())
            if (args[2] == QLatin1String(s.name))
                return s.make(args[3]) ? 0 : 1;
        std::fprintf(stderr, "no shape %s\n", qPrintable(args[2]));
        return 2;
    }
    if (command == QLatin1String("read") && args.size() == 4) {
        limitThisProcess();
        std::printf("%s\n", read(args[2], args[3]).toUtf8().constData());
        return 0;
    }
    std::fprintf(stderr, "reader_cost read <reader> <file> | make <shape> <file> | shapes\n");
    return 2;
}
