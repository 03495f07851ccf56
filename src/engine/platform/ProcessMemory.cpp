#include "engine/platform/ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(QM_ADDRESS_SANITIZER)
// The sanitizer runtime's allocator statistics (sanitizer/allocator_interface.h, which GCC does not
// install): bytes allocated and not yet freed, blocks waiting in the quarantine not counted.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qm {

namespace {

long long ResidentBytes() {
  // statm: total and resident size in pages.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long long total = 0, resident = -1;
  if (std::fscanf(f, "%lld %lld", &total, &resident) != 2) resident = -1;
  std::fclose(f);
  const long page = sysconf(_SC_PAGESIZE);
  return resident < 0 || page <= 0 ? -1 : resident * page;
}

long long HeapBytes() {
#if defined(QM_ADDRESS_SANITIZER)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  // Small blocks in the arenas plus the large ones glibc maps on their own.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

}  // namespace

ProcessMemory ReadProcessMemory() { return ProcessMemory{ResidentBytes(), HeapBytes()}; }

bool ResidentSetIncludesSanitizerQuarantine() {
#if defined(QM_ADDRESS_SANITIZER)
  return true;
#else
  return false;
#endif
}

}  // namespace qm
