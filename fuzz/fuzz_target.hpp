// The libFuzzer entry point shared by the targets: a check's problem is printed and aborts the
// run, so libFuzzer keeps the input that caused it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#define TESSERAVOLTIX_FUZZ_TARGET(check)                                              \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) \
    {                                                                                 \
        const std::string problem = check(std::span<const std::uint8_t>(data, size)); \
        if (!problem.empty()) {                                                       \
            std::fprintf(stderr, "%s: %s\n", #check, problem.c_str());                \
            std::abort();                                                             \
        }                                                                             \
        return 0;                                                                     \
    }
