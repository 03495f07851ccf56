#pragma once
// Waiting for the score server's replies, as every routine that asks it does: the request is
// checked every `requestTime` seconds until it is done or `maxTime` of checks has passed, and then
// simply awaited to its end (the web client's own time-outs bound that). A request is never
// cancelled.
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/platform/WebClient.h"

namespace qm {

// The current engine's web client, or null when it has none.
WebClient* CurrentWebClient();

WaitAwaiter ReplyOf(const WebRequest& request, float requestTime, float maxTime);
// With the global state's Modules::requestTime and Modules::maxTime.
WaitAwaiter ReplyOf(const WebRequest& request);

// The request's reply text; a transport or HTTP error has no reply at all (empty).
std::string_view ReplyText(const WebRequest& request);

}  // namespace qm
