#pragma once

#include <curl/curl.h>

namespace skein2 {

// Peer and host verification on, trusting the CA bundle that the library's
// HTTP client is set to (the system's store when none is set).
void applyTlsOptions(CURL* handle);

// libcurl's process-wide set-up, once per process.
void initCurlOnce();

} // namespace skein2
