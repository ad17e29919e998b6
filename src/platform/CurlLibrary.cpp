// Stand-ins for the functions of libcurl that the transfers call: each opens
// the library on first use and passes the call on. Nothing links libcurl
// itself, so it is not loaded at start (see CurlLibrary.h).

#include "platform/CurlLibrary.h"

#include <curl/curl.h>

#include <cstdarg>
#include <cstring>
#include <dlfcn.h>

namespace {

// The outcome of the one attempt to open the library: a handle, or null with the reason in
// `failure`. The handle is never closed, so function pointers taken from it stay valid.
struct Library {
    void* handle = nullptr;
    QString failure;
};

// The static is initialised once, and threads that arrive together wait for that one attempt. A
// failure is kept too: a library installed afterwards is found only by a new run of the program.
const Library& library() {
    static const Library lib = [] {
        Library l;
        // RTLD_NOW resolves the library's functions at once, so one with missing symbols fails
        // here and not during a transfer. RTLD_LOCAL keeps its names, which are also defined
        // below, out of the global scope.
        l.handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!l.handle) {
            const char* why = dlerror();
            // An empty `failure` means success to callers, so the library's name fills in when the
            // loader gives no reason.
            l.failure = why ? QString::fromLocal8Bit(why) : QStringLiteral("libcurl.so.4");
        }
        return l;
    }();
    return lib;
}

template <typename F> F* resolve(const char* name) {
    void* found = library().handle ? dlsym(library().handle, name) : nullptr;
    F* function = nullptr;
    static_assert(sizeof function == sizeof found);
    // The bytes are copied because C++ does not guarantee a cast from an object pointer to a
    // function pointer.
    std::memcpy(&function, &found, sizeof function);
    return function;
}

// The real function of the library, looked up once; null without the library.
#define REAL(name) static auto* const real = resolve<decltype(name)>(#name)

} // namespace

namespace platform {

// Asking is itself a first use: it opens the library if nothing has done so yet.
QString curlLibraryFailure() {
    return library().failure;
}

} // namespace platform

extern "C" {

// CurlSession calls this before its other curl functions. Without the library, its session then
// gets null handles from the two init functions and reports itself unavailable.
CURLcode curl_global_init(long flags) {
    REAL(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    REAL(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
    REAL(curl_easy_cleanup);
    if (real)
        real(curl);
}

void curl_easy_reset(CURL* curl) {
    REAL(curl_easy_reset);
    if (real)
        real(curl);
}

// The two variadic entries keep libcurl's own signatures, whose last named
// parameter is an enum; clang warns that va_start after a promoted type is
// undefined, but the enum's underlying type is int here and no promotion
// happens.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    using Setopt = CURLcode(CURL*, CURLoption, ...);
    static Setopt* const real = resolve<Setopt>("curl_easy_setopt");
    if (!real)
        return CURLE_FAILED_INIT;
    // Every option takes one argument, whose type its number gives, as the
    // library itself reads it.
    va_list args;
    va_start(args, option);
    CURLcode result = CURLE_BAD_FUNCTION_ARGUMENT;
    // Option numbers are a base for the type plus an index, so the bases are tested in rising
    // order. CURLOPT_TIMEOUT_MS (155) lies below 10000 and is read as a long; CURLOPT_ERRORBUFFER
    // (10010) is read as a pointer, CURLOPT_XFERINFOFUNCTION (20219) as a function pointer.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = real(curl, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = real(curl, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        using AnyFunction = void (*)();
        result = real(curl, option, va_arg(args, AnyFunction));
    } else if (option < CURLOPTTYPE_BLOB) {
        // Read by its own type, since a long can be narrower than curl_off_t on some platforms.
        result = real(curl, option, va_arg(args, curl_off_t));
    } else {
        // A blob option takes a pointer to a curl_blob structure, so it travels as an object
        // pointer does.
        result = real(curl, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    using Getinfo = CURLcode(CURL*, CURLINFO, ...);
    static Getinfo* const real = resolve<Getinfo>("curl_easy_getinfo");
    // Nothing is written to the caller's variable on this path; responseCode() starts its own at 0
    // for that reason.
    if (!real)
        return CURLE_FAILED_INIT;
    // Every item is read into the place its one argument points to.
    va_list args;
    va_start(args, info);
    // Whatever the item, the argument is a pointer, so one void* serves for a long* as well as a
    // char** and no split by number is needed.
    void* into = va_arg(args, void*);
    va_end(args);
    return real(curl, info, into);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// The fallback is a literal and never null, so CurlSession::error() can turn it into text
// directly.
const char* curl_easy_strerror(CURLcode code) {
    REAL(curl_easy_strerror);
    return real ? real(code) : "libcurl is not loaded";
}

CURLM* curl_multi_init() {
    REAL(curl_multi_init);
    return real ? real() : nullptr;
}

// The multi functions return CURLMcode, which has no code for a failed start; CURLM_INTERNAL_ERROR
// takes that place.
CURLMcode curl_multi_cleanup(CURLM* multi) {
    REAL(curl_multi_cleanup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
    REAL(curl_multi_add_handle);
    return real ? real(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
    REAL(curl_multi_remove_handle);
    return real ? real(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    REAL(curl_multi_perform);
    return real ? real(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count,
                          int timeoutMs, int* ready) {
    REAL(curl_multi_poll);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    REAL(curl_multi_wakeup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

// Null is also the usual sign that no message is left, so a loop that reads messages simply ends.
CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    REAL(curl_multi_info_read);
    return real ? real(multi, left) : nullptr;
}

// Null means failure in libcurl itself as well, and the list passed in then still belongs to the
// caller.
struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    REAL(curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
    REAL(curl_slist_free_all);
    if (real)
        real(list);
}

curl_mime* curl_mime_init(CURL* curl) {
    REAL(curl_mime_init);
    return real ? real(curl) : nullptr;
}

void curl_mime_free(curl_mime* mime) {
    REAL(curl_mime_free);
    if (real)
        real(mime);
}

curl_mimepart* curl_mime_addpart(curl_mime* mime) {
    REAL(curl_mime_addpart);
    return real ? real(mime) : nullptr;
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name) {
    REAL(curl_mime_name);
    return real ? real(part, name) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_type(curl_mimepart* part, const char* type) {
    REAL(curl_mime_type);
    return real ? real(part, type) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_encoder(curl_mimepart* part, const char* encoding) {
    REAL(curl_mime_encoder);
    return real ? real(part, encoding) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t size) {
    REAL(curl_mime_data);
    return real ? real(part, data, size) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filedata(curl_mimepart* part, const char* path) {
    REAL(curl_mime_filedata);
    return real ? real(part, path) : CURLE_FAILED_INIT;
}

// After success the part owns `subparts` and frees it; after a failure, including the one given
// here, the caller still has to.
CURLcode curl_mime_subparts(curl_mimepart* part, curl_mime* subparts) {
    REAL(curl_mime_subparts);
    return real ? real(part, subparts) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_headers(curl_mimepart* part, struct curl_slist* headers, int takeOwnership) {
    REAL(curl_mime_headers);
    return real ? real(part, headers, takeOwnership) : CURLE_FAILED_INIT;
}

} // extern "C"
