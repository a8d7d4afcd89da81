// A child program for the process tests. It carries out its arguments in
// order, each a command, and then exits with 0:
//   out TEXT      writes TEXT to standard output (one write, unbuffered)
//   err TEXT      writes TEXT to standard error
//   hex HEX       writes the bytes spelt in hexadecimal to standard output
//   sleep MS      sleeps MS milliseconds
//   exit N        exits with N at once
//   ignoreterm    ignores SIGTERM from now on
//   segv          raises SIGSEGV
//   cwdfile NAME  writes its working folder into the file NAME there
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string command = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (command == "out") {
            writeAll(1, value);
            ++i;
        } else if (command == "err") {
            writeAll(2, value);
            ++i;
        } else if (command == "hex") {
            writeAll(1, fromHex(value));
            ++i;
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(value.c_str())));
            ++i;
        } else if (command == "exit") {
            return std::atoi(value.c_str());
        } else if (command == "ignoreterm") {
            std::signal(SIGTERM, SIG_IGN);
        } else if (command == "segv") {
            // The default action, even where a sanitizer installed a handler.
            std::signal(SIGSEGV, SIG_DFL);
            std::raise(SIGSEGV);
        } else if (command == "cwdfile") {
            char folder[4096] = {};
            if (!getcwd(folder, sizeof folder))
                return 3;
            FILE* file = std::fopen(value.c_str(), "w");
            if (!file)
                return 4;
            std::fputs(folder, file);
            std::fclose(file);
            ++i;
        } else {
            writeAll(2, "unknown command: " + command + "\n");
            return 2;
        }
    }
    return 0;
}
