/*
 * Routes each warning to one process-wide sink, or to stderr while that sink is empty.
 */
#include "engine/text/TextLog.h"

#include <cstdio>
#include <utility>

namespace qm::text {
namespace {

TextLogSink& CurrentSink() {
  static TextLogSink sink;
  return sink;
}

}  // namespace

TextLogSink SetTextLogSink(TextLogSink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void LogTextWarning(std::string_view message) {
  const TextLogSink& sink = CurrentSink();
  if (sink) {
    sink(message);
    return;
  }
  // A string_view need not end in a zero byte, so the precision bounds the read.
  std::fprintf(stderr, "[text] %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace qm::text
