#include "platform/linux/alsa_library.h"

#include <dlfcn.h>

namespace zentrix {
namespace {

// The soname of the ALSA library the program was built against.
constexpr const char* kAlsaSoname = "libasound.so.2";

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Loaded once, and never unloaded: a thread that outlives the program's use of it may still
// be inside it.
bool Load(AlsaLibrary& alsa) {
    void* handle = dlopen(kAlsaSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    bool complete = true;
#define ZENTRIX_ALSA_FIND(name)                                            \
    alsa.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && alsa.name != nullptr;
    ZENTRIX_ALSA_FUNCTIONS(ZENTRIX_ALSA_FIND)
#undef ZENTRIX_ALSA_FIND
    if (!complete) return false;
    alsa.snd_lib_error_set_handler(IgnoreAlsaMessage);
    return true;
}

}  // namespace

const AlsaLibrary* LoadAlsaLibrary() {
    static const AlsaLibrary* const loaded = [] {
        static AlsaLibrary alsa;
        return Load(alsa) ? &alsa : nullptr;
    }();
    return loaded;
}

}  // namespace zentrix
