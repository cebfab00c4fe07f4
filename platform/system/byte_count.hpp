// Byte counts computed from outside values (a texture's or a canvas's size, a PNG's header, a
// file's length, a script's frames), checked before anything is allocated: the product is taken
// whole and refused when this target's size_t cannot hold it, so that a 32-bit build (armhf, the
// page's wasm32) never allocates a wrapped size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace platform {

// The product of the factors; nothing when a factor is negative or the product exceeds SIZE_MAX.
inline std::optional<std::size_t> checked_byte_count(std::initializer_list<std::int64_t> factors)
{
    std::size_t product = 1;
    for (const std::int64_t factor : factors)
        if (__builtin_mul_overflow(product, factor, &product)) return std::nullopt;
    return product;
}

}  // namespace platform
