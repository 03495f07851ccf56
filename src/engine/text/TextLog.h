#pragma once
// Warnings of the text engine (missing fonts, glyphs that no installed font has, ...).
// The text engine stands on its own, so it does not write to the game's log directly: the
// application installs a sink that forwards to its own log. Without a sink, warnings go to
// stderr prefixed with "[text]".

#include <functional>
#include <string_view>

namespace qm::text {

using TextLogSink = std::function<void(std::string_view message)>;

// Replaces the sink; an empty function restores the stderr default. Returns the previous sink
// so a caller (a test, for example) can put it back.
TextLogSink SetTextLogSink(TextLogSink sink);

// Sends one warning line (without trailing newline) to the current sink.
void LogTextWarning(std::string_view message);

}  // namespace qm::text
