// An estimate file made of damaged tables in a sound archive, or of any
// bytes as the archive itself: the import must end in the whole estimate or
// in its message with an empty grid, never a crash, a hang or a huge
// allocation.
//
// An input that starts like a ZIP archive ("PK") is the file as it stands.
// Any other input holds the tables, in the order of kMembers, separated by
// kSeparator; they are packed into an archive before the import reads it, so
// that the fuzzer works on the tables and memo files rather than on the
// archive's checksums.
#include "comparison/estimate/EstimateImport.h"
#include "comparison/estimate/EstimatePanel.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <zip.h>

namespace {

// The structure's memo file comes last: seeds made before it was added keep
// their meaning.
const char* const kMembers[] = {"stu.dbf", "ktp.dbf", "ktp.fpt", "mid.dbf", "cmt.dbf",
                                "cmt.fpt", "elt.dbf", "elt.fpt", "stu.fpt"};
const QByteArray kSeparator = QByteArrayLiteral("=TBL=");

// The members packed, uncompressed, into an archive in memory.
QByteArray archiveOf(const QList<QByteArray>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        return {};
    zip_source_keep(buffer); // outlives the archive: it holds the result
    QByteArray result;
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    if (archive) {
        for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(kMembers)); ++i) {
            zip_source_t* member =
                zip_source_buffer(archive, parts[i].constData(), zip_uint64_t(parts[i].size()), 0);
            const zip_int64_t index =
                member ? zip_file_add(archive, kMembers[i], member, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0) {
                zip_source_free(member);
                continue;
            }
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        if (zip_close(archive) != 0)
            zip_discard(archive);
        else if (zip_source_open(buffer) == 0) {
            char chunk[65536];
            for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
                result.append(chunk, qsizetype(n));
            zip_source_close(buffer);
        }
    }
    zip_source_free(buffer);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray file = bytes;
    if (!bytes.startsWith("PK")) {
        QList<QByteArray> parts;
        qsizetype from = 0;
        for (qsizetype at; (at = bytes.indexOf(kSeparator, from)) >= 0;
             from = at + kSeparator.size())
            parts.append(bytes.mid(from, at - from));
        parts.append(bytes.mid(from));
        file = archiveOf(parts);
    }
    platform::StringGrid grid;
    comparison::EstimateImport::layOut(grid);
    const QString message = comparison::EstimateImport::readData(file, grid);
    // Whole or nothing: a refused file leaves no rows behind.
    if (!message.isEmpty() &&
        (grid.rowCount() != 2 || !grid.cell(comparison::estimate::ColId, 1).isEmpty()))
        __builtin_trap();
    // What the panel reads of the rows.
    // The four parts, so that their sum is taken too.
    for (int c = comparison::estimate::ColLabour; c < comparison::estimate::ColTotal; ++c)
        comparison::EstimatePanel::toggleAmountColumn(grid, c);
    for (int r = 1; r < grid.rowCount() && r < 500; ++r) {
        (void)comparison::EstimatePanel::amount(grid, r);
        (void)comparison::EstimatePanel::blockOf(grid, r, {0, r, 1, 1});
    }
    return 0;
}
