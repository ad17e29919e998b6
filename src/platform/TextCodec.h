#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Text files that may come from older installations were written in
// Windows-1252. A file that is valid UTF-8 is read as UTF-8; any other is read
// as Windows-1252, so that "é" and "€" survive either way.
QString decodeTextFile(const QByteArray& bytes);

bool isValidUtf8(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);

} // namespace platform
