// skein_get URL PATH [options]: one download with the engine, its log lines
// on stdout; the exit code is the result code.
//   --threads N  --cache BYTES  --max-speed BPS  --policy P VALUE
//   --hash TYPE HEX (TYPE 0 md5, 2 sha1, 3 sha256)  --hash-policy P
//   --expiry SECONDS  --retry N  --get-info  --md5-check  --no-redirect-check
//   --stop-at BYTES (stop once that many bytes are there)  --extra-fds N
//   --ca FILE  --quiet
#include "net/skein/skein.h"

#include "net/rcurlnet.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: skein_get URL PATH [options]\n");
        return 100;
    }
    skein2::Skein::GlobalInit();
    skein2::Skein skein;
    bool quiet = false;
    long long stopAt = -1;
    std::vector<int> extraFds;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--threads") {
            skein.setThreadNum(std::atoi(next()));
        } else if (a == "--cache") {
            skein.setDiskCacheSize(std::atoi(next()));
        } else if (a == "--max-speed") {
            skein.setMaxDownloadSpeed(std::atoi(next()));
        } else if (a == "--policy") {
            const int policy = std::atoi(next());
            const long long value = std::atoll(next());
            if (skein.setSlicePolicy(skein2::SlicePolicy(policy), value) != skein2::SUCCESSED)
                return 101;
        } else if (a == "--hash") {
            const int type = std::atoi(next());
            const std::string hex = next();
            skein2::HashVerifyPolicy policy;
            skein2::HashType oldType;
            std::string oldHash;
            skein.hashVerifyPolicy(policy, oldType, oldHash);
            skein.setHashVerifyPolicy(policy, skein2::HashType(type), hex);
        } else if (a == "--hash-policy") {
            skein2::HashVerifyPolicy policy;
            skein2::HashType type;
            std::string hash;
            skein.hashVerifyPolicy(policy, type, hash);
            skein.setHashVerifyPolicy(skein2::HashVerifyPolicy(std::atoi(next())), type, hash);
        } else if (a == "--expiry") {
            skein.setTmpFileExpiredTime(std::atoi(next()));
        } else if (a == "--retry") {
            skein.setFetchFileInfoRetryTimes(std::atoi(next()));
        } else if (a == "--get-info") {
            skein.setFetchFileInfoHeadMethod(false);
        } else if (a == "--md5-check") {
            skein.setContentMd5Enabled(true);
        } else if (a == "--no-redirect-check") {
            skein.setRedirectedUrlCheckEnabled(false);
        } else if (a == "--stop-at") {
            stopAt = std::atoll(next());
        } else if (a == "--extra-fds") {
            const int n = std::atoi(next());
            for (int k = 0; k < n; ++k)
                extraFds.push_back(::open("/dev/null", O_RDONLY));
        } else if (a == "--ca") {
            const char* ca = next();
            RCurlNet::setCaFile(QString::fromLocal8Bit(ca));
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            std::fprintf(stderr, "skein_get: unknown option %s\n", a.c_str());
            return 100;
        }
    }
    if (!quiet) {
        skein.setVerboseOutput([](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
        });
    }
    std::atomic<bool> stopped { false };
    auto progress = [&](int64_t total, int64_t done) {
        if (!quiet)
            std::printf("progress %lld %lld\n", (long long)total, (long long)done);
        std::fflush(stdout);
        if (stopAt >= 0 && done >= stopAt && !stopped.exchange(true))
            skein.stop();
    };
    const skein2::Result result
        = skein.start(argv[1], argv[2], skein2::Skein::ResultCallback(), progress).get();
    std::printf("result %d %s\n", int(result), skein2::GetResultString(result));
    std::fflush(stdout);
    return int(result);
}
