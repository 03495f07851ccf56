/*
 * Coroutines wait here on a web request through a polled condition that paces its checks by real
 * time.
 */
#include "game/online/ServerReply.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"

namespace qm {

WebClient* CurrentWebClient() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<WebClient>() : nullptr;
}

WaitAwaiter ReplyOf(const WebRequest& request, float requestTime, float maxTime) {
  const double start = RoutineClock::realTime();
  // Check n is due n * requestTime after the start: with 0.5 and 2 they fall at 0, 0.5, 1 and 1.5
  // s, and after the fourth every poll asks IsDone.
  return Until([request, start, requestTime, maxTime, checks = 0]() mutable {
    const double runTime = checks * static_cast<double>(requestTime);
    if (runTime >= maxTime) return request.IsDone();
    if (RoutineClock::realTime() < start + runTime) return false;
    if (request.IsDone()) return true;
    ++checks;
    return false;
  });
}

WaitAwaiter ReplyOf(const WebRequest& request) { return ReplyOf(request, Modules::requestTime, Modules::maxTime); }

std::string_view ReplyText(const WebRequest& request) {
  return request.HasError() ? std::string_view{} : request.Text();
}

}  // namespace qm
