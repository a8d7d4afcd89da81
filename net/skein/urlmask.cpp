#include "net/skein/urlmask_p.h"

#include "net/skein/skeinfile_p.h"

namespace skein2 {

namespace {

bool isSecretKey(const std::string& key)
{
    const std::string lower = asciiToLower(key);
    return lower.find("secret") != std::string::npos || lower.find("password") != std::string::npos
        || lower.find("token") != std::string::npos;
}

} // namespace

std::string maskUrlForLog(const std::string& url)
{
    std::string out = url;

    // scheme://user:password@host
    const size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        const size_t authorityStart = scheme + 3;
        const size_t authorityEnd = out.find_first_of("/?#", authorityStart);
        const size_t at = out.rfind('@', authorityEnd == std::string::npos ? out.size() : authorityEnd);
        if (at != std::string::npos && at >= authorityStart) {
            const size_t colon = out.find(':', authorityStart);
            if (colon != std::string::npos && colon < at && colon + 1 < at)
                out.replace(colon + 1, at - colon - 1, "***");
        }
    }

    const size_t query = out.find('?');
    if (query == std::string::npos)
        return out;
    const size_t fragment = out.find('#', query);
    const size_t queryEnd = fragment == std::string::npos ? out.size() : fragment;
    std::string masked = out.substr(0, query + 1);
    size_t pos = query + 1;
    while (pos <= queryEnd) {
        size_t next = out.find_first_of("&;", pos);
        if (next == std::string::npos || next > queryEnd)
            next = queryEnd;
        const std::string item = out.substr(pos, next - pos);
        const size_t eq = item.find('=');
        if (eq != std::string::npos && eq + 1 < item.size() && isSecretKey(item.substr(0, eq)))
            masked += item.substr(0, eq + 1) + "***";
        else
            masked += item;
        if (next < queryEnd)
            masked += out[next];
        pos = next + 1;
    }
    masked += out.substr(queryEnd);
    return masked;
}

} // namespace skein2
