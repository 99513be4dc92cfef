#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>
#endif

namespace ostrel::testing {

/// Called as a test program ends, before its application object goes. LeakSanitizer looks for
/// leaks after the window system has closed the OpenGL driver it loaded; the driver's own tables
/// then lie in unmapped memory, the blocks they held show as leaks of an unknown library, and no
/// suppression can name it. Kept loaded to the end, the driver's blocks stay reachable, and what
/// is reported is ours. Does nothing where no address sanitizer runs.
inline void keepGraphicsDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (std::string_view(info->dlpi_name).ends_with("_dri.so"))
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace ostrel::testing
