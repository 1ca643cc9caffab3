#include "platform/linux/terminal_device.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/terminal_traits.h"

namespace zentrix {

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
        std::ifstream nameFile(folder + "name"), bindFile(folder + "bind");
        std::string name;
        int bound = 0;
        if (!std::getline(nameFile, name) || !(bindFile >> bound)) break;
        names.push_back(name);
        drivers.push_back({{}, bound == 1});
    }
    for (std::size_t i = 0; i < names.size(); ++i) drivers[i].name = names[i];
    return ConsoleShowsBrightBackgrounds(drivers.data(), static_cast<int>(drivers.size()));
}

}  // namespace zentrix
