// The workbook reader over any input: a returned pricing sheet may be damaged
// or hostile. Input that starts like a ZIP archive is read as one; any other
// is cut at NUL bytes into the workbook, its relationships, the shared
// strings and the sheet of a package in memory, so that the XML readers get
// inputs beyond what survives the archive's checksums. Every sheet must read
// or be refused, never crash or hang, and stay within the used range it
// reports (and within the part asked for, when a part is asked for).
#include "platform/XlsxReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::XlsxReader reader;
    bool opened = false;
    if (bytes.startsWith("PK")) {
        opened = reader.openData(bytes);
    } else {
        const QList<QByteArray> parts = bytes.split('\0');
        auto package = std::make_unique<platform::XlsxMemoryPackage>();
        const char* names[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                               "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"};
        for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
            package->members.insert(QString::fromLatin1(names[i]), parts[i]);
        opened = reader.open(std::move(package));
    }
    if (!opened)
        return 0;
    for (int i = 0; i < reader.sheetNames().size(); ++i) {
        // As a returned pricing sheet is read: columns A to H of at most
        // 100,000 rows.
        if (const auto part = reader.readSheet(i, 100000, 8))
            if (part->rowCount() > 100000 || part->colCount() > 8)
                std::abort();
        const auto sheet = reader.readSheet(i);
        if (!sheet)
            continue;
        if (sheet->rowCount() < 0 || sheet->rowCount() > platform::XlsxReader::kMaxRows ||
            sheet->colCount() < 0 || sheet->colCount() > platform::XlsxReader::kMaxCols)
            std::abort();
        for (int row = 0; row < std::min(sheet->rowCount(), 50); ++row)
            for (int col = 0; col < std::min(sheet->colCount(), 50); ++col)
                (void)sheet->text(row, col);
    }
    return 0;
}
