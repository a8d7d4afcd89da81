#include "platform/absolutepath.h"

#include <cerrno>
#include <unistd.h>

#include <vector>

namespace reelkit::platform {

std::string absolutePath(const std::string& path, const std::string& cwd)
{
    if (path.empty())
        return std::string();
    std::string full;
    if (path.front() == '/') {
        full = path;
    } else {
        if (cwd.empty() || cwd.front() != '/')
            return std::string();
        full = cwd + "/" + path;
    }

    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= full.size()) {
        size_t next = full.find('/', pos);
        if (next == std::string::npos)
            next = full.size();
        const std::string part = full.substr(pos, next - pos);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = next + 1;
    }

    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? std::string("/") : result;
}

std::string absolutePath(const std::string& path)
{
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return absolutePath(path, std::string(buffer.data()));
}

} // namespace reelkit::platform
