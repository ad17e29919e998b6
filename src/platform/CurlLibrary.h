#pragma once

#include <QString>

namespace platform {

// libcurl is opened when a transfer first needs it, not when the program
// starts: it and the libraries it brings (SSH, LDAP, Kerberos, RTMP, ...)
// are about a third of all the program loads, and most sessions send
// nothing. The start-up benchmark (bench/app/start_to_window.py) shows what
// that saves. A package of the program must therefore name the library
// (libcurl4) itself. When it cannot be opened, every transfer fails with a
// Dutch message (CurlSession::unavailable()); nothing throws.
// Empty when the library is open, else the loader's words for why not.
QString curlLibraryFailure();

} // namespace platform
