#pragma once

#include <string>

namespace skein2 {

// The URL as it may be logged: a password in the user info and the values of
// query items whose key names a secret, password or token become "***".
std::string maskUrlForLog(const std::string& url);

} // namespace skein2
