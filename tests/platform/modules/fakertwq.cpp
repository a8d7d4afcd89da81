// A stand-in for the real-time work queue module: its two exports leave a
// file in the working folder, so a test can see they were called.

#include <cstdio>

namespace {
void touch(const char* name)
{
    if (std::FILE* f = std::fopen(name, "w"))
        std::fclose(f);
}
} // namespace

extern "C" __attribute__((visibility("default"))) void RtwqStartup()
{
    touch("rtwq-started");
}

extern "C" __attribute__((visibility("default"))) void RtwqShutdown()
{
    touch("rtwq-stopped");
}
