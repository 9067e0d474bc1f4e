// Shared libraries opened on their first use instead of at launch (cmake/lazy_libraries.cmake).
//
// The lazy_*.cpp files define the library functions the program calls, with the library's own
// declarations, so a mismatch fails to compile. Each definition forwards to the library's
// function, found by name on its first call; the first call of any of them opens the library.
// When the library cannot be opened a call does nothing and returns the value that the library
// gives for a failure, so the adapter above takes its usual failure path (no audio device, no
// promotional item).
#pragma once

#include <mutex>
#include <string>

namespace rq::lazy {

class Library {
public:
    explicit Library(const char* soname) : m_soname(soname) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The library's own function `name`, of the type of `stand_in`; null when the library or the
    // function is missing. Safe from any thread.
    template <typename F>
    F* find(F* /*stand_in*/, const char* name) {
        return reinterpret_cast<F*>(symbol(name));
    }
    bool open();          // whether the library is there, opening it if it is not yet
    std::string error();  // why it could not be opened; empty when it was
    const char* soname() const { return m_soname; }

private:
    void* symbol(const char* name);

    const char* m_soname;
    std::once_flag m_once;
    void* m_handle = nullptr;
    std::string m_error;
};

// The libraries opened so, each by the soname of the one built against.
Library& curl();
Library& image();
Library& mixer();
Library& vorbisfile();

}  // namespace rq::lazy

// Defines `name` (declared by the library's header) as a call of the library's own, which gives
// `fail` when the library cannot be opened. `params` is the parameter list, `args` the call's.
#define RQ_LAZY(library, fail, ret, name, params, args)           \
    ret name params {                                             \
        static auto* const real = (library).find(&::name, #name); \
        return real ? real args : fail;                           \
    }
