/*
 * Fills the running test's data table; the values in each row must follow the order of the
 * addColumn calls.
 */
#include "tlscases.h"

#include "nginxserver.h"

#include <QtTest>

void addTlsCases()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withCa");
    QTest::addColumn<int>("code");
    QTest::newRow("trusted") << int(NginxServer::Trusted) << true << 0;
    QTest::newRow("untrusted") << int(NginxServer::Untrusted) << true << 60;
    QTest::newRow("wrong host") << int(NginxServer::WrongHost) << true << 60;
    QTest::newRow("expired") << int(NginxServer::Expired) << true << 60;
    QTest::newRow("self-signed") << int(NginxServer::SelfSigned) << true << 60;
    // Same good certificate as the first row, but without the test CA the client cannot verify it,
    // hence 60.
    QTest::newRow("trusted, system store") << int(NginxServer::Trusted) << false << 60;
}
