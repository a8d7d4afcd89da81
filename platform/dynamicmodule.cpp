/*
 * Wraps dlopen, dlsym and dlclose so that null arguments give null or do nothing.
 */
#include "platform/dynamicmodule.h"

#include <dlfcn.h>

namespace reelkit::platform {

ModuleHandle loadModule(const char* name)
{
    // dlopen(nullptr) would give a handle to the main program, so a null name is answered here.
    return name ? dlopen(name, RTLD_NOW | RTLD_LOCAL) : nullptr;
}

ModuleFunction moduleFunction(ModuleHandle module, const char* symbol)
{
    if (!module || !symbol)
        return nullptr;
    return reinterpret_cast<ModuleFunction>(dlsym(module, symbol));
}

void unloadModule(ModuleHandle module)
{
    if (module)
        dlclose(module);
}

} // namespace reelkit::platform
