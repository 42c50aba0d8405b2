#include "platform/FontConfiguration.h"

#include <dlfcn.h>
#include <thread>

namespace {

// Joined at the latest when the program ends, whatever way it takes.
struct FontConfigurationLoad {
    std::thread thread;
    ~FontConfigurationLoad() { WaitForFontConfiguration(); }
} load;

} // namespace

void PreloadFontConfiguration() {
    // The toolkit's font library is loaded with it; a toolkit without one leaves nothing to read ahead.
    using FcInitCall = int (*)();
    const auto init = reinterpret_cast<FcInitCall>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (init && !load.thread.joinable())
        load.thread = std::thread(init);
}

void WaitForFontConfiguration() {
    if (load.thread.joinable())
        load.thread.join();
}
