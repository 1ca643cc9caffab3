// ALSA's library, loaded when the sound thread first needs it rather than when the program
// starts: loading and relocating it would cost more than the rest of the start-up, and on a
// machine without an audio device it is never loaded at all.
#pragma once

#include <alsa/asoundlib.h>

namespace zentrix {

// The ALSA functions the program calls.
#define ZENTRIX_ALSA_FUNCTIONS(X)             \
    X(snd_lib_error_set_handler)              \
    X(snd_pcm_open)                           \
    X(snd_pcm_close)                          \
    X(snd_pcm_nonblock)                       \
    X(snd_pcm_hw_params_sizeof)               \
    X(snd_pcm_hw_params_any)                  \
    X(snd_pcm_hw_params_set_access)           \
    X(snd_pcm_hw_params_set_format)           \
    X(snd_pcm_hw_params_set_channels_near)    \
    X(snd_pcm_hw_params_set_rate_near)        \
    X(snd_pcm_hw_params_set_period_time_near) \
    X(snd_pcm_hw_params_set_buffer_time_near) \
    X(snd_pcm_hw_params)                      \
    X(snd_pcm_hw_params_get_period_size)      \
    X(snd_pcm_hw_params_get_buffer_size)      \
    X(snd_pcm_sw_params_sizeof)               \
    X(snd_pcm_sw_params_current)              \
    X(snd_pcm_sw_params_set_start_threshold)  \
    X(snd_pcm_sw_params_set_avail_min)        \
    X(snd_pcm_sw_params)                      \
    X(snd_pcm_prepare)                        \
    X(snd_pcm_recover)                        \
    X(snd_pcm_writei)                         \
    X(snd_pcm_wait)                           \
    X(snd_pcm_avail_update)                   \
    X(snd_pcm_drain)                          \
    X(snd_pcm_drop)

// Each member has the name and type of the ALSA function it points to. (The macro's argument
// is a name being declared, which parentheses would not make safer.)
struct AlsaLibrary {
#define ZENTRIX_ALSA_MEMBER(name) \
    decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
    ZENTRIX_ALSA_FUNCTIONS(ZENTRIX_ALSA_MEMBER)
#undef ZENTRIX_ALSA_MEMBER
};

// The library with all its functions found and its messages to stderr (the program's screen)
// silenced, loaded on the first call from any thread; nullptr when it is missing or lacks one
// of them.
const AlsaLibrary* LoadAlsaLibrary();

}  // namespace zentrix
