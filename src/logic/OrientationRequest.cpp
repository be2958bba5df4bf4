/*
 * Stores one replaceable landscape handler in a function-local static and calls it when one is
 * set; otherwise a request does nothing.
 */
#include "logic/OrientationRequest.h"

namespace {
OrientationRequest::Handler &handler()
{
    static OrientationRequest::Handler installed;
    return installed;
}
} // namespace

void OrientationRequest::requestLandscape()
{
    if (const OrientationRequest::Handler &h = handler()) h();
}

void OrientationRequest::setHandler(Handler h) { handler() = std::move(h); }
