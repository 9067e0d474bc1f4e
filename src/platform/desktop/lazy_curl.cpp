// libcurl, opened when the promotional item is first fetched (lazy_library.h).
#define CURL_DISABLE_TYPECHECK  // curl_easy_setopt is defined here, not a checking macro
#include <curl/curl.h>

#include <cstdarg>

#include "platform/desktop/lazy_library.h"

extern "C" {

// Stands in for the libcurl functions the program calls, so callers link to ordinary curl names
// while each body passes its arguments to the function found in the opened library. Every
// forwarder keeps its pointer in a static, so the lookup runs once and a failed one is not tried
// again. The failure values follow the return type: null for pointers, an error code for status
// results, and void() where nothing is returned, since both arms of the macro's conditional must
// then be void. curl_easy_setopt is written by hand because its variable arguments cannot be named
// in a forwarded list.
RQ_LAZY(rq::lazy::curl(), CURLE_FAILED_INIT, CURLcode, curl_global_init, (long flags), (flags))
RQ_LAZY(rq::lazy::curl(), nullptr, CURL*, curl_easy_init, (void), ())
RQ_LAZY(rq::lazy::curl(), void(), void, curl_easy_cleanup, (CURL * handle), (handle))
RQ_LAZY(rq::lazy::curl(), "libcurl is missing", const char*, curl_easy_strerror, (CURLcode code), (code))
RQ_LAZY(rq::lazy::curl(), void(), void, curl_free, (void* p), (p))
RQ_LAZY(rq::lazy::curl(), nullptr, CURLM*, curl_multi_init, (void), ())
RQ_LAZY(rq::lazy::curl(), CURLM_BAD_HANDLE, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy),
        (multi, easy))
RQ_LAZY(rq::lazy::curl(), CURLM_BAD_HANDLE, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy),
        (multi, easy))
RQ_LAZY(rq::lazy::curl(), CURLM_BAD_HANDLE, CURLMcode, curl_multi_poll,
        (CURLM * multi, struct curl_waitfd extra_fds[], unsigned int extra_nfds, int timeout_ms, int* numfds),
        (multi, extra_fds, extra_nfds, timeout_ms, numfds))
RQ_LAZY(rq::lazy::curl(), CURLM_BAD_HANDLE, CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi))
RQ_LAZY(rq::lazy::curl(), CURLM_BAD_HANDLE, CURLMcode, curl_multi_perform, (CURLM * multi, int* running),
        (multi, running))
RQ_LAZY(rq::lazy::curl(), CURLM_BAD_HANDLE, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
RQ_LAZY(rq::lazy::curl(), nullptr, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* queued),
        (multi, queued))
RQ_LAZY(rq::lazy::curl(), nullptr, CURLU*, curl_url, (void), ())
RQ_LAZY(rq::lazy::curl(), void(), void, curl_url_cleanup, (CURLU * url), (url))
RQ_LAZY(rq::lazy::curl(), CURLUE_OUT_OF_MEMORY, CURLUcode, curl_url_get,
        (CURLU * url, CURLUPart what, char** part, unsigned int flags), (url, what, part, flags))
RQ_LAZY(rq::lazy::curl(), CURLUE_OUT_OF_MEMORY, CURLUcode, curl_url_set,
        (CURLU * url, CURLUPart what, const char* part, unsigned int flags), (url, what, part, flags))

// The option's number says the type of its value, as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    // The address of this function only supplies the type, variadic part included, so the real one
    // is called with the right convention.
    static auto* const real = rq::lazy::curl().find(&::curl_easy_setopt, "curl_easy_setopt");
    if (!real) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    // Type ranges start at rising multiples of 10000, so the tests must stay in ascending order.
    // CURLOPT_URL, 10002, fails the first test and passes the second, so its value is read as a
    // pointer. Nothing converts the argument: a long option needs a long from the caller, such as
    // 1L.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(handle, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(handle, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(handle, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(handle, option, va_arg(args, curl_off_t));
    else
        result = real(handle, option, va_arg(args, void*));
    va_end(args);
    return result;
}

}  // extern "C"
