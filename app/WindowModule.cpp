// The window module's entry, called by the executable after it loaded the module.
#include "app/WindowModule.h"

extern "C" __attribute__((visibility("default"))) int pexla_window_run(const WindowLoop::Options* options) {
    return WindowLoop::Run(*options);
}
