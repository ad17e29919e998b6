/*
 * Runs each FTP operation as one libcurl transfer on the handle owned by session_. prepare() sets
 * the address, login and path mode, the calling method adds the options for its own kind of
 * transfer, and the result code of perform() becomes a TransferError. folder_ is the state shared
 * between calls: list(), remove() and store() build their URL from it, and changeFolder() replaces
 * it only after the server accepted the new path. The same cancel_ token goes into each transfer.
 */
#include "platform/FtpClient.h"

#include "platform/CurlSession.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace platform {

namespace {

using Kind = TransferError::Kind;

const qsizetype kMaxListing = 16 * 1024 * 1024;

// Returning fewer bytes than libcurl offered makes it stop with a write error, so a listing above
// kMaxListing ends as a failed call and not as a shortened list. The check comes before the
// append, so the buffer never grows past the limit.
size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* buffer = static_cast<QByteArray*>(target);
    const size_t length = size * count;
    if (buffer->size() + qsizetype(length) > kMaxListing)
        return 0;
    buffer->append(data, qsizetype(length));
    return length;
}

// Here 0 means end of file to libcurl, so a read error (-1 from QFile) has to be turned into the
// abort code; otherwise a half-read file would look like a complete one.
size_t readFile(char* data, size_t size, size_t count, void* source) {
    auto* file = static_cast<QFile*>(source);
    const qint64 read = file->read(data, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// A "." segment names no new level, yet it would stay in folder_ as if it did.
bool isFolderSegment(const QString& segment) {
    return isSafeFileName(segment) && segment != QLatin1String(".");
}

TransferError badName(const QString& name) {
    return TransferError::make(
        Kind::InvalidInput,
        QStringLiteral("De naam \"%1\" is geen geldige bestandsnaam").arg(name));
}

} // namespace

FtpClient::FtpClient(FtpSettings settings)
    : settings_(std::move(settings)), session_(std::make_unique<CurlSession>()) {}

// Defined here because the header only forward declares CurlSession, and unique_ptr needs the
// complete type to delete it.
FtpClient::~FtpClient() = default;

QByteArray FtpClient::folderUrl(const QString& folder) const {
    QUrl base;
    base.setScheme(QStringLiteral("ftp"));
    base.setHost(settings_.host.trimmed(), QUrl::StrictMode);
    base.setPort(settings_.port);
    QByteArray url = base.toString(QUrl::FullyEncoded).toLatin1() + '/';
    // In an FTP URL the path is relative to the login folder; "%2F" makes it
    // start at the root, as an absolute folder name asks.
    if (folder.startsWith(QLatin1Char('/')))
        url += "%2F";
    // Each segment is encoded by itself so that the slashes between them stay separators; "a #1"
    // becomes "a%20%231", where a bare "#" would start a fragment. The closing slash tells libcurl
    // that the path is a folder and not a file.
    for (const QString& segment : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        url += QUrl::toPercentEncoding(segment) + '/';
    return url;
}

// Common start of each transfer; callers set their own options after it. The byte arrays may be
// local because libcurl copies string options.
void FtpClient::prepare(const QString& folder) {
    session_->prepare(settings_.timeouts);
    CURL* h = session_->easy();
    const QByteArray url = folderUrl(folder);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    const QByteArray user = settings_.user.toUtf8();
    const QByteArray password = settings_.password.toUtf8();
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    // One "CWD /a/b" instead of one per folder level.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // No CURLOPT_FTPPORT: passive mode.
}

TransferError FtpClient::connect() {
    // Checked before any network use, as the URL is built from these two values.
    if (settings_.host.trimmed().isEmpty() || settings_.port < 1 || settings_.port > 65535)
        return TransferError::make(Kind::InvalidInput,
                                   QStringLiteral("De FTP-server \"%1\" met poort %2 is ongeldig")
                                       .arg(settings_.host)
                                       .arg(settings_.port));
    prepare(QString());
    // Without a body there is no listing to fetch: the transfer consists of connecting, logging in
    // and reaching the folder.
    curl_easy_setopt(session_->easy(), CURLOPT_NOBODY, 1L);
    return session_->error(session_->perform(&cancel_));
}

// Builds the full target path first and tries it on the server. With "/a" as working folder, "b"
// leads to "/a/b" and "/b" leads to "/b".
TransferError FtpClient::changeFolder(const QString& folder) {
    // Starts from the current folder's segments for a relative name, and from nothing for an
    // absolute one or when no folder was set yet.
    QStringList segments = folder.startsWith(QLatin1Char('/')) || folder_.isEmpty()
                               ? QStringList()
                               : folder_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& segment : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!isFolderSegment(segment))
            return TransferError::make(Kind::InvalidInput,
                                       QStringLiteral("De map \"%1\" is ongeldig").arg(folder));
        segments << segment;
    }
    // The split dropped the leading slash, so it is put back when either the new name or the
    // folder it builds on was absolute.
    const bool absolute =
        folder.startsWith(QLatin1Char('/')) || folder_.startsWith(QLatin1Char('/'));
    const QString target =
        (absolute ? QStringLiteral("/") : QString()) + segments.join(QLatin1Char('/'));

    prepare(target);
    curl_easy_setopt(session_->easy(), CURLOPT_NOBODY, 1L);
    const TransferError e = session_->error(session_->perform(&cancel_));
    // On failure folder_ keeps its old value, and later calls go on working there.
    if (!e.failed())
        folder_ = target;
    return e;
}

TransferResult<QStringList> FtpClient::list() {
    TransferResult<QStringList> result;
    prepare(folder_);
    QByteArray listing;
    CURL* h = session_->easy();
    // Asks for bare names (NLST) instead of the server's long format, which differs between
    // servers.
    curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &listing);
    result.error = session_->error(session_->perform(&cancel_));
    if (result.failed())
        return result;
    for (const QByteArray& line : listing.split('\n')) {
        // trimmed() takes off the carriage return left by the split on "\n". For "pub/a.txt" the
        // last slash is at 3, so mid(4) gives "a.txt"; without a slash the index is -1 and mid(0)
        // keeps the whole name.
        QString name = QString::fromUtf8(line.trimmed());
        // Some servers answer with paths rather than names.
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            result.value << name;
    }
    return result;
}

TransferError FtpClient::remove(const QString& name) {
    // The name becomes part of a command line on the control connection, so it has to pass this
    // check before the command is built.
    if (!isSafeFileName(name))
        return badName(name);
    if (!session_->ready())
        return session_->unavailable();
    prepare(folder_);
    CURL* h = session_->easy();
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_slist* commands = curl_slist_append(nullptr, ("DELE " + name.toUtf8()).constData());
    if (!commands)
        throw std::bad_alloc();
    // After the change to the folder, so the name is found there.
    curl_easy_setopt(h, CURLOPT_POSTQUOTE, commands);
    const TransferError e = session_->error(session_->perform(&cancel_));
    // libcurl keeps only the pointer to the list. It must stay allocated during perform(), and the
    // handle has to let go of it before it is freed, because the handle is used again.
    curl_easy_setopt(h, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(commands);
    return e;
}

TransferError FtpClient::store(const QString& localPath, const QString& remoteName) {
    if (!isSafeFileName(remoteName))
        return badName(remoteName);
    // Opened before the server is contacted, so an unreadable local file costs no connection. The
    // file object must outlive perform(), which reads from it through readFile().
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return TransferError::make(Kind::LocalFile,
                                   QStringLiteral("Het bestand \"%1\" kan niet gelezen worden")
                                       .arg(QDir::toNativeSeparators(localPath)),
                                   file.errorString());
    prepare(folder_);
    CURL* h = session_->easy();
    // Replaces the folder URL set by prepare(): with no closing slash the last segment is the file
    // to write.
    const QByteArray url = folderUrl(folder_) + QUrl::toPercentEncoding(remoteName);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &readFile);
    curl_easy_setopt(h, CURLOPT_READDATA, &file);
    // The size is taken once, before the upload starts, and tells libcurl how many bytes to expect
    // from readFile().
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    if (settings_.maxSendBytesPerSecond > 0)
        curl_easy_setopt(h, CURLOPT_MAX_SEND_SPEED_LARGE,
                         curl_off_t(settings_.maxSendBytesPerSecond));
    return session_->error(session_->perform(&cancel_));
}

void FtpClient::disconnect() {
    session_->closeConnections();
    // The next call starts from the login folder again.
    folder_.clear();
}

} // namespace platform
