#pragma once

// The TLS cases every client of the test nginx is checked against: which of
// its certificates answers, whether the client trusts the local test CA, and
// the libcurl code expected (0, or 60 for a peer that must not be trusted).
// Adds the columns "kind" (an NginxServer::Tls), "withCa" and "code" and one
// row per case to the running _data function.
void addTlsCases();
