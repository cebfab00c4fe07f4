// Four 32-bit words as one vector (SSE2 on x86-64, SIMD128 in the web build), for comparing
// blocks of memory: the compiler leaves a plain loop over a block scalar, and the browser's C
// library compares memory byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

using FourWords = std::uint32_t __attribute__((vector_size(16)));

inline FourWords four_words_at(const std::uint32_t* at)
{
    FourWords words;
    std::memcpy(&words, at, sizeof words);
    return words;
}

inline bool any_set(FourWords words)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &words, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// Whether `count` words (a multiple of 4) here and there are all alike.
inline bool words_alike(const std::uint32_t* here, const std::uint32_t* there, std::size_t count)
{
    FourWords differing{};
    for (std::size_t k = 0; k < count; k += 4) differing |= four_words_at(here + k) ^ four_words_at(there + k);
    return !any_set(differing);
}

}  // namespace platform
