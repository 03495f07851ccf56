#pragma once
// How much memory this process holds, for soak runs that watch it over an hour of play.
//
// Two figures: the resident set (pages of the process in memory, as the system sees it) and the
// heap in use (bytes handed out by the allocator and not yet freed). The heap figure is the one a
// leak moves: the resident set also follows the allocator's caches, and under AddressSanitizer
// its quarantine of freed blocks (up to 256 MB) makes it grow with no leak at all, so there the
// heap figure comes from the sanitizer's own allocator.
namespace qm {

struct ProcessMemory {
  long long residentBytes = -1;  // -1 when the system does not say
  long long heapBytes = -1;
};

ProcessMemory ReadProcessMemory();

// Whether this build runs under AddressSanitizer, whose quarantine inflates the resident set.
bool ResidentSetIncludesSanitizerQuarantine();

}  // namespace qm
