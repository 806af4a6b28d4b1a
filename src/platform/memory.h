// Memory from the system: large blocks for big arrays, and the C library's
// keeping of freed memory for reuse.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vellimor::platform {

// Size in bytes of the blocks AllocateLargeBlock hands out: two pages of the
// system's large page size, so that big arrays take few page faults.
constexpr std::size_t LargeBlockBytes = std::size_t(4) << 20;

// A block of LargeBlockBytes bytes aligned to 2 MiB, whose pages the system
// may back with large pages, so that filling big arrays takes few page
// faults; its bytes are undefined; null when no memory is left. A couple of
// blocks given back are kept and handed out again. Safe from any thread.
void* AllocateLargeBlock();
// Gives back a block from AllocateLargeBlock (null is allowed).
void FreeLargeBlock(void* block);

// Asks the C library to keep memory that is given back for the next
// allocations rather than returning it to the system at once. A batch makes
// and frees the same sizes drawing after drawing; kept memory is reused
// without new pages, which the system must clear and, with several threads
// running, take back with an interrupt to every processor. The setting is
// the whole process's; calling it again changes nothing. The peak use stays
// as it was.
void KeepFreedMemoryForReuse();

// The most memory this process can have, in bytes: the smaller of the
// machine's physical memory and the process's address space (its limit on
// POSIX, the user address space on Windows); INT64_MAX when neither is known.
int64_t MemoryCeiling();

} // namespace vellimor::platform
