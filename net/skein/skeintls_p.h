#pragma once

#include <curl/curl.h>

#include <string>

namespace skein2 {

// Peer and host verification on, trusting the CA bundle that the library's
// HTTP client is set to (the system's store when none is set).
void applyTlsOptions(CURL* handle);

// libcurl's process-wide set-up, once per process.
void initCurlOnce();

// The URL as the HTTP client logs it: passwords and secret query values
// replaced by "***".
std::string maskUrl(const std::string& url);

} // namespace skein2
