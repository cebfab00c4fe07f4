// The count of the SD folder's changes.
#include "system/sdmc_changes.hpp"

namespace platform {
namespace {

std::uint64_t changes = 0;

}  // namespace

std::uint64_t sdmc_changes() { return changes; }

void count_sdmc_change() { ++changes; }

}  // namespace platform
