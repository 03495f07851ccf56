// Score server replies: the table reader and the post check over any bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/online/ScoreProtocol.h"

// Reads the input as a table reply and aborts if the result contradicts itself, then runs the post
// check, where either answer will do.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qm::score::TableReply reply = qm::score::ParseTableReply(text);
  if (reply.rows.size() > static_cast<size_t>(qm::score::kRowLimit)) std::abort();
  // Equal values are the failure: hasData set without rows, or rows without hasData.
  if (reply.hasData == reply.rows.empty()) std::abort();
  if (!reply.error.empty() && !reply.rows.empty()) std::abort();
  for (const qm::score::TableRow& row : reply.rows)
    if (row.index < 0 || row.name.size() > size) std::abort();
  // Volatile keeps the otherwise unused result stored.
  volatile bool accepted = qm::score::IsPostAccepted(text);
  (void)accepted;
  return 0;
}
