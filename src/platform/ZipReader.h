#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct zip;
struct zip_file;

namespace platform {

// One member of an archive, unpacked while it is read (see
// ZipReader::openPath). Reading stops with an error at the member's cap or at
// damage; the device must not outlive its ZipReader.
class ZipMemberDevice : public QIODevice {
public:
    ~ZipMemberDevice() override;
    bool isSequential() const override { return true; }
    bool atEnd() const override { return finished_; }
    qint64 bytesAvailable() const override;
    // Whether more than the cap came out, or the member is damaged.
    bool tooLarge() const { return tooLarge_; }
    bool damaged() const { return damaged_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    friend class ZipReader;
    ZipMemberDevice(zip_file* file, qint64 cap);

    zip_file* file_;
    qint64 cap_;
    qint64 count_ = 0;
    bool finished_ = false;
    bool tooLarge_ = false;
    bool damaged_ = false;
};

// Reads a ZIP archive from a file or from memory, member by member, into
// memory: nothing is ever written to disk, so no member can land outside a
// folder of ours. Sizes are capped, so that a small archive that claims or
// unpacks to gigabytes is refused instead of filling the memory.
class ZipReader {
public:
    struct Entry {
        QString name;
        qint64 size = 0; // uncompressed, as the archive states it
    };

    // The most one member may unpack to.
    static constexpr qint64 kDefaultMemberCap = qint64(512) * 1024 * 1024;

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens an archive file; false with error() when it is missing or no ZIP.
    bool open(const QString& path);
    // Opens an archive held in memory (the bytes are copied).
    bool openData(const QByteArray& data);
    void close();
    bool isOpen() const { return archive_ != nullptr; }
    // The archive's own bytes (packed).
    qint64 size() const { return data_.size(); }

    // Every member, in the archive's order, directories included.
    std::vector<Entry> entries() const;
    // The index of the member called `name` (letter case ignored); only
    // members with a plain name count. Nothing when there is none.
    std::optional<int> find(const QString& name) const;
    // The unpacked bytes of member `index`; nothing with error() when the
    // member is damaged, its name is not plain, or it is larger than `cap`.
    // A member that unpacks to more or fewer bytes than its stated size
    // (Entry::size) is damaged: a sum of stated sizes bounds what reading
    // the members costs.
    std::optional<QByteArray> read(int index, qint64 cap = kDefaultMemberCap);
    // The first `length` bytes of member `index` (all of a shorter one),
    // unpacking no more than those: a reader checks a header before it
    // unpacks the rest. Nothing with error() as read() gives it.
    std::optional<QByteArray> readHead(int index, qint64 length);
    // The member called `name` (see find()).
    std::optional<QByteArray> read(const QString& name, qint64 cap = kDefaultMemberCap);
    // The member at `path` in the archive's folders ("xl/workbook.xml"),
    // letter case ignored, for packages that keep their parts in folders;
    // the bytes stay in memory, so a folder in the path is no risk.
    // Nothing with error() when it is missing, damaged or larger than `cap`.
    std::optional<QByteArray> readPath(const QString& path, qint64 cap = kDefaultMemberCap);

    // The member at `path`, found as readPath finds it, as a device that
    // unpacks while it is read: a reader that stops early never unpacks the
    // rest, and the bytes are counted against `cap` as they come. Nothing
    // with error() when the member is missing.
    std::unique_ptr<ZipMemberDevice> openPath(const QString& path, qint64 cap);

    QString error() const { return error_; }

    // A member name that stays inside its folder: not empty, no "/" or "\",
    // no ".." and no control characters.
    static bool isPlainName(const QString& name);

private:
    bool fail(const QString& text);
    // The name of the member at `index` when it exists and is a plain name;
    // otherwise nothing, with error() set.
    std::optional<QString> plainMember(int index);
    std::optional<QByteArray> readAt(quint64 index, const QString& name, qint64 cap);

    zip* archive_ = nullptr;
    QByteArray data_; // the archive's bytes when opened from memory
    QString error_;
};

} // namespace platform
