#pragma once

// Run-time loading of an optional system module and its exports. A module
// that is missing, or an export it lacks, gives null.
namespace reelkit::platform {

using ModuleHandle = void*;
using ModuleFunction = void (*)();

ModuleHandle loadModule(const char* name);
ModuleFunction moduleFunction(ModuleHandle module, const char* symbol);
void unloadModule(ModuleHandle module);

} // namespace reelkit::platform
