#pragma once

#include <QString>

namespace platform {

// libcurl is opened when a transfer first needs it, not when the program
// starts: it and the libraries it brings (SSH, LDAP, Kerberos, RTMP, ...)
// are about a third of all the program loads, and most sessions send
// nothing. Empty when the library is open, else why it could not be opened.
QString curlLibraryFailure();

} // namespace platform
