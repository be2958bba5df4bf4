/*
 * Redirects BackendClient to the loopback server until destruction restores its address.
 */
#include "support/LoopbackBackend.h"

#include "repository/api/BackendClient.h"

LoopbackBackend::LoopbackBackend() { BackendClient::setBaseUrl(server.baseUrl().toString()); }

LoopbackBackend::~LoopbackBackend() { BackendClient::restoreBaseUrl(); }
