// A stand-in for NVIDIA's encoder library: the two entry points the probe
// resolves. FAKE_NVENC_STATUS is what the version query answers (0 is
// success), with version 12.1.

#include <cstdint>

#ifndef FAKE_NVENC_STATUS
#define FAKE_NVENC_STATUS 0
#endif

extern "C" __attribute__((visibility("default"))) int NvEncodeAPICreateInstance(void*)
{
    return FAKE_NVENC_STATUS;
}

extern "C" __attribute__((visibility("default"))) int NvEncodeAPIGetMaxSupportedVersion(
    std::uint32_t* version)
{
    *version = (12u << 4) | 1u;
    return FAKE_NVENC_STATUS;
}
