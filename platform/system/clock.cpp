// osGetTime: milliseconds since 1900 from the computer's clock, unless a run fixed the reading.
#include "system/clock.hpp"

#include <chrono>
#include <optional>

#include "3ds.h"

namespace {

std::optional<std::uint64_t> fixed_reading;

std::uint64_t unix_ms_now()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

namespace platform {

void fix_clock(std::uint64_t ms_since_1900) { fixed_reading = ms_since_1900; }

void release_clock() { fixed_reading.reset(); }

}  // namespace platform

extern "C" u64 osGetTime(void)
{
    if (fixed_reading) return *fixed_reading;
    return unix_ms_now() + platform::ms_from_1900_to_1970;
}
