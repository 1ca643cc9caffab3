#include "platform/linux/terminal_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal_traits.h"

namespace zentrix {
namespace {

// The first line of a small file of the kernel's, without its line end. Plain reads rather
// than a file stream: streams would bring the C++ library's locale machinery into the
// program, and its start-up, for two short lines.
std::optional<std::string> FirstLine(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    if (n < 0) return std::nullopt;
    std::string text(buffer, static_cast<std::size_t>(n));
    return text.substr(0, text.find('\n'));
}

}  // namespace

bool OnVirtualConsole(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    return IsVirtualConsoleDevice(major(st.st_rdev), minor(st.st_rdev));
}

bool VirtualConsoleShowsBrightBackgrounds() {
    // The kernel numbers its console drivers from vtcon0 without gaps.
    std::vector<std::string> names;
    std::vector<ConsoleDriver> drivers;
    for (int i = 0;; ++i) {
        std::string folder = "/sys/class/vtconsole/vtcon" + std::to_string(i) + "/";
        std::optional<std::string> name = FirstLine(folder + "name");
        std::optional<std::string> bind = FirstLine(folder + "bind");
        if (!name || !bind || bind->empty()) break;
        names.push_back(*name);
        drivers.push_back({{}, *bind == "1"});
    }
    for (std::size_t i = 0; i < names.size(); ++i) drivers[i].name = names[i];
    return ConsoleShowsBrightBackgrounds(drivers.data(), static_cast<int>(drivers.size()));
}

}  // namespace zentrix
