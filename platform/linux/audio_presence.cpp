/*
 * Guesses, before any ALSA output is opened, whether sound could reach anyone. It checks for a
 * playback device under /dev/snd, an ALSA config or PulseAudio server variable, or an ALSA config
 * file or sound-server socket. The first hit answers true.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/tone_output.h"

namespace zentrix {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    // An empty path is false without calling stat, so entries built from unset variables never
    // match.
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, like one set to nothing.
    return value ? value : "";
}

// ALSA names playback devices pcmC<card>D<device>p.
bool HasPlaybackDevice() {
    DIR* folder = opendir("/dev/snd");
    if (folder == nullptr) return false;
    bool found = false;
    while (dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        std::size_t length = std::strlen(name);
        // "pcmC0D0p" matches; the capture node "pcmC0D0c" and "controlC0" do not.
        if (std::strncmp(name, "pcmC", 4) == 0 && length > 4 && name[length - 1] == 'p') {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}

}  // namespace

bool AudioMayBeReachable() {
    if (HasPlaybackDevice()) return true;
    if (!Env("ALSA_CONFIG_PATH").empty() || !Env("PULSE_SERVER").empty()) return true;
    const std::string home = Env("HOME"), config = Env("XDG_CONFIG_HOME");
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    // XDG_CONFIG_HOME, when set, replaces HOME's ~/.config for the per-user asoundrc.
    for (const std::string& path : {
             std::string("/etc/asound.conf"),
             home.empty() ? std::string() : home + "/.asoundrc",
             config.empty() ? (home.empty() ? std::string() : home + "/.config/alsa/asoundrc")
                            : config + "/alsa/asoundrc",
             runtime.empty() ? std::string() : runtime + "/pulse/native",
             runtime.empty() ? std::string() : runtime + "/pipewire-0",
         }) {
        if (Exists(path)) return true;
    }
    return false;
}

}  // namespace zentrix
