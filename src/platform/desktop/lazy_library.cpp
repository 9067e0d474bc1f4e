/*
 * Loads each shared library at most once and finds its functions by name. find() goes through
 * symbol() to open(), so the first lookup does the loading, and its outcome, handle or error text,
 * stays for the life of the process.
 */
#include "platform/desktop/lazy_library.h"

#include <dlfcn.h>

namespace rq::lazy {

bool Library::open() {
    std::call_once(m_once, [this] {
        // Local: its symbols serve only the calls made through find().
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            // Reading dlerror() clears it, so it is called once and kept; a null would not do for
            // a std::string.
            const char* why = dlerror();
            m_error = why ? why : m_soname;
        }
    });
    return m_handle != nullptr;
}

std::string Library::error() {
    open();
    return m_error;
}

void* Library::symbol(const char* name) {
    return open() ? dlsym(m_handle, name) : nullptr;
}

Library& curl() {
    static Library library(RQ_SONAME_CURL);
    return library;
}

Library& image() {
    static Library library(RQ_SONAME_IMAGE);
    return library;
}

Library& mixer() {
    static Library library(RQ_SONAME_MIXER);
    return library;
}

Library& vorbisfile() {
    static Library library(RQ_SONAME_VORBISFILE);
    return library;
}

}  // namespace rq::lazy
