#pragma once

#include <curl/curl.h>

class QSslConfiguration;

namespace reelkit {

// What every transfer of the library shares, whichever stack carries it
// (the curl client, the download engine, the Qt Network parts of the
// multi-part downloader): libcurl's process-wide state and the trust
// settings. Changing them here changes them for every HTTP path at once.
class TransferPolicy
{
public:
    // libcurl's process-wide set-up: the library holds one reference, taken
    // by the first call; later calls do nothing until globalCleanup.
    static void globalInit();
    // Runs the clean-up hook (the calling thread's transfer driver must not
    // outlive libcurl), then gives the reference back; a later globalInit
    // sets up again. Nothing when no set-up is held.
    static void globalCleanup();
    // The function globalCleanup runs before libcurl is released; one only.
    static void setCleanupHook(void (*hook)());

    // The options every libcurl easy handle of the library carries, applied
    // before each transfer (a reused handle may have trusted another file):
    // no signals (libcurl would otherwise swap the process-wide SIGPIPE
    // action around its calls, which threads running transfers at once can
    // leave replaced), peer and host verification on, and the CA file of
    // the library's setting, or libcurl's built-in trust store when none is
    // set. false when libcurl refused an option.
    static bool applyTo(CURL* handle);

    // The TLS set-up of a Qt Network request: with a CA file set, its
    // certificates are the only CA certificates and the peer is verified;
    // without one, Qt's default configuration.
    static QSslConfiguration sslConfiguration();
};

} // namespace reelkit
