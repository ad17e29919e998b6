/*
 * Unpacks members of a ZIP archive with libzip, working from the archive's bytes held in memory;
 * opening a file reads it whole and then takes the same path as bytes handed in. Members are
 * reached by index or plain name, which refuses names with folders, or by path, which allows them.
 * Whole reads by either route end in readAt, which enforces the sizes, while openPath hands out a
 * device that unpacks on demand and keeps its own error flags. Failures of the reader leave a text
 * in error_, which stays until a later failure replaces it or openData clears it.
 */
#include "platform/ZipReader.h"

#include <QFile>
#include <zip.h>

namespace platform {

namespace {

// A member whose name libzip cannot give gets a null string, which isPlainName refuses as empty,
// so it can be listed but not read by index.
QString memberName(zip* archive, zip_uint64_t index) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return raw ? QString::fromUtf8(raw) : QString();
}

} // namespace

ZipReader::~ZipReader() {
    close();
}

// Returns false so that the bool methods can pass it straight on; the others call it and return
// their own empty result. A later success does not clear the text, so error() says something only
// right after a failure.
bool ZipReader::fail(const QString& text) {
    error_ = text;
    return false;
}

bool ZipReader::open(const QString& path) {
    // When the file cannot be opened, openData is not reached and an archive that was already open
    // stays open.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Het bestand %1 kon niet gelezen worden").arg(path));
    return openData(file.readAll());
}

bool ZipReader::openData(const QByteArray& data) {
    close();
    error_.clear();
    // Shorter than the end record every archive carries: libzip would take
    // it for a new, empty archive.
    if (data.size() < 22)
        return fail(QStringLiteral("Het bestand is geen ZIP-archief"));
    // The source created below uses these bytes without copying or freeing them (the 0 argument),
    // so data_ must stay unchanged for as long as archive_ exists.
    data_ = data;
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* source = zip_source_buffer_create(
        data_.constData(), static_cast<zip_uint64_t>(data_.size()), 0, &err);
    if (!source) {
        zip_error_fini(&err);
        return fail(QStringLiteral("Het bestand is geen ZIP-archief"));
    }
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &err);
    if (!archive_) {
        // A successful open hands the source over to the archive; after a failed one it is still
        // ours to free, and that comes before the bytes it points to are cleared.
        zip_source_free(source);
        zip_error_fini(&err);
        data_.clear();
        return fail(QStringLiteral("Het bestand is geen ZIP-archief"));
    }
    zip_error_fini(&err);
    return true;
}

void ZipReader::close() {
    if (archive_) {
        // The archive goes before data_, because it still refers to those bytes. Discarding
        // releases it without trying to write anything back.
        zip_discard(archive_);
        archive_ = nullptr;
    }
    data_.clear();
}

std::vector<ZipReader::Entry> ZipReader::entries() const {
    std::vector<Entry> result;
    if (!archive_)
        return result;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    // No member is skipped, not even one without a name or size, so a position in the result is
    // also the index that read() and readHead() take.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        Entry e;
        e.name = memberName(archive_, static_cast<zip_uint64_t>(i));
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) == 0 &&
            (st.valid & ZIP_STAT_SIZE))
            e.size = st.size > zip_uint64_t(INT64_MAX) ? INT64_MAX : qint64(st.size);
        result.push_back(e);
    }
    return result;
}

// Stricter than a check on path parts: ".." is refused anywhere, so "a..b.txt" fails too, and so
// does a colon.
bool ZipReader::isPlainName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

std::optional<int> ZipReader::find(const QString& name) const {
    if (!archive_)
        return std::nullopt;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    // The index is returned as an int, hence the bound at INT_MAX. When several names differ only
    // in letter case, the first in the archive wins.
    for (zip_int64_t i = 0; i < count && i <= INT_MAX; ++i) {
        const QString n = memberName(archive_, static_cast<zip_uint64_t>(i));
        if (isPlainName(n) && n.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<QByteArray> ZipReader::read(const QString& name, qint64 cap) {
    const std::optional<int> index = find(name);
    if (!index) {
        fail(QStringLiteral("Het archief bevat geen %1").arg(name));
        return std::nullopt;
    }
    return read(*index, cap);
}

std::optional<QString> ZipReader::plainMember(int index) {
    if (!archive_ || index < 0 || index >= zip_get_num_entries(archive_, 0)) {
        fail(QStringLiteral("Dit onderdeel bestaat niet in het archief"));
        return std::nullopt;
    }
    const QString name = memberName(archive_, static_cast<zip_uint64_t>(index));
    if (!isPlainName(name)) {
        fail(QStringLiteral("Het onderdeel \"%1\" van het archief wordt geweigerd").arg(name));
        return std::nullopt;
    }
    return name;
}

std::optional<QByteArray> ZipReader::read(int index, qint64 cap) {
    const std::optional<QString> member = plainMember(index);
    if (!member)
        return std::nullopt;
    const auto i = static_cast<zip_uint64_t>(index);
    const QString& name = *member;
    return readAt(i, name, cap);
}

std::optional<QByteArray> ZipReader::readHead(int index, qint64 length) {
    const std::optional<QString> member = plainMember(index);
    if (!member)
        return std::nullopt;
    const auto i = static_cast<zip_uint64_t>(index);
    const QString& name = *member;
    // Neither the stated size nor a cap is consulted here; `length` alone decides how much memory
    // is taken.
    zip_file_t* file = zip_fopen_index(archive_, i, 0);
    if (!file) {
        fail(QStringLiteral("Het onderdeel \"%1\" kon niet gelezen worden").arg(name));
        return std::nullopt;
    }
    QByteArray bytes(std::max<qint64>(length, 0), Qt::Uninitialized);
    qint64 got = 0;
    // zip_fread may give less than was asked, so this goes on until the buffer is full or the
    // member ends. With a length of 100 and a member of 40 bytes, a read returns 0 at got = 40 and
    // the result is cut to 40. A negative length gives an empty result.
    while (got < bytes.size()) {
        const zip_int64_t n = zip_fread(file, bytes.data() + got, zip_uint64_t(bytes.size() - got));
        if (n < 0) {
            zip_fclose(file);
            fail(QStringLiteral("Het onderdeel \"%1\" is beschadigd").arg(name));
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    zip_fclose(file);
    bytes.truncate(got);
    return bytes;
}

std::optional<QByteArray> ZipReader::readPath(const QString& path, qint64 cap) {
    const zip_int64_t index =
        archive_ ? zip_name_locate(archive_, path.toUtf8().constData(), ZIP_FL_NOCASE) : -1;
    if (index < 0) {
        fail(QStringLiteral("Het archief bevat geen %1").arg(path));
        return std::nullopt;
    }
    return readAt(static_cast<zip_uint64_t>(index), path, cap);
}

std::optional<QByteArray> ZipReader::readAt(quint64 i, const QString& name, qint64 cap) {
    zip_stat_t st;
    zip_stat_init(&st);
    const bool stated = zip_stat_index(archive_, i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    // Refuses on the stated size before anything is unpacked; a member without one is held to the
    // cap while reading.
    if (stated && st.size > zip_uint64_t(cap)) {
        fail(QStringLiteral("Het onderdeel \"%1\" is te groot").arg(name));
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(archive_, i, 0);
    if (!file) {
        fail(QStringLiteral("Het onderdeel \"%1\" kon niet gelezen worden").arg(name));
        return std::nullopt;
    }
    // Read until the end rather than trusting the stated size, and hold the
    // member to it: one that unpacks to more than the archive says is
    // damaged or made to fill the memory, and the caller's sums of stated
    // sizes must hold.
    const qint64 limit = stated ? qint64(st.size) : cap;
    QByteArray bytes;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // Checked before appending, so the result never grows past the limit. With a stated size
        // of 10, a chunk of 12 stops here, while a member that ends after 8 bytes fails the
        // comparison after the loop.
        if (bytes.size() + n > limit) {
            zip_fclose(file);
            fail(stated ? QStringLiteral("Het onderdeel \"%1\" is groter dan het archief opgeeft")
                              .arg(name)
                        : QStringLiteral("Het onderdeel \"%1\" is te groot").arg(name));
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    if (zip_fclose(file) != 0)
        ok = false;
    if (!ok || (stated && bytes.size() != qint64(st.size))) {
        fail(QStringLiteral("Het onderdeel \"%1\" is beschadigd").arg(name));
        return std::nullopt;
    }
    return bytes;
}

std::unique_ptr<ZipMemberDevice> ZipReader::openPath(const QString& path, qint64 cap) {
    const zip_int64_t index =
        archive_ ? zip_name_locate(archive_, path.toUtf8().constData(), ZIP_FL_NOCASE) : -1;
    zip_file_t* file = index < 0 ? nullptr : zip_fopen_index(archive_, zip_uint64_t(index), 0);
    if (!file) {
        fail(QStringLiteral("Het archief bevat geen %1").arg(path));
        return nullptr;
    }
    std::unique_ptr<ZipMemberDevice> device(new ZipMemberDevice(file, cap));
    // Unbuffered keeps QIODevice from reading ahead, which would unpack and count bytes that the
    // caller never asked for.
    device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return device;
}

ZipMemberDevice::ZipMemberDevice(zip_file* file, qint64 cap) : file_(file), cap_(cap) {}

ZipMemberDevice::~ZipMemberDevice() {
    // Still set when the reader stopped early or hit an error; after a normal end readData has
    // already closed the member and reset the pointer.
    if (file_)
        zip_fclose(file_);
}

qint64 ZipMemberDevice::bytesAvailable() const {
    // Unknown until unpacked; a reader that asks must still try to read.
    return QIODevice::bytesAvailable() + (finished_ ? 0 : 1);
}

qint64 ZipMemberDevice::readData(char* data, qint64 maxSize) {
    // The outcome sticks: after damage or too many bytes each further read gives -1, after a
    // proper end 0.
    if (finished_ || !file_)
        return damaged_ || tooLarge_ ? -1 : 0;
    // Must come before zip_fread: a request for 0 bytes would return 0 and be taken for the end of
    // the member.
    if (maxSize <= 0)
        return 0;
    const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
    if (n < 0) {
        damaged_ = finished_ = true;
        return -1;
    }
    if (n == 0) {
        finished_ = true;
        // libzip checks the member's checksum at its end.
        if (zip_fclose(file_) != 0)
            damaged_ = true;
        file_ = nullptr;
        return damaged_ ? -1 : 0;
    }
    count_ += n;
    // The whole chunk is given up, even the part below the cap: with a cap of 100 and 90 bytes
    // delivered, a chunk of 20 makes 110 and returns -1. Exactly 100 still passes.
    if (count_ > cap_) {
        tooLarge_ = finished_ = true;
        return -1;
    }
    return n;
}

} // namespace platform
