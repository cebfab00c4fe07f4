// The child processes' emulator hook: which files are ARM programs, and how such a program starts
// when an emulator is named.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "environment_change.hpp"
#include "scratch_folder.hpp"

namespace {

using testing_support::command_to_start;
using testing_support::is_arm_executable;
using testing_support::run_process;

// The first 20 bytes of an ELF header: magic, class, byte order, version, then e_type and e_machine.
std::string elf_header(unsigned char elf_class, unsigned char byte_order, unsigned machine)
{
    std::string header = {'\x7f', 'E', 'L', 'F', static_cast<char>(elf_class), static_cast<char>(byte_order), 1};
    header.resize(16, '\0');
    const bool little = byte_order == 1;
    const char type[2] = {little ? '\x02' : '\0', little ? '\0' : '\x02'};
    const char low = static_cast<char>(machine & 0xff), high = static_cast<char>(machine >> 8);
    header += std::string(type, 2);
    header += little ? std::string{low, high} : std::string{high, low};
    return header + std::string(32, '\0');
}

TEST(ChildProcessEmulator, KnowsAnArmProgramByItsElfHeader)
{
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        bool arm;
    };
    const std::vector<Case> cases = {
        {"arm32", elf_header(1, 1, 40), true},
        {"arm32_big_endian", elf_header(1, 2, 40), true},
        {"aarch64", elf_header(2, 1, 183), true},
        {"x86_64", elf_header(2, 1, 62), false},
        {"i386", elf_header(1, 1, 3), false},
        {"machine_byte_swapped", elf_header(1, 1, 40 << 8), false},
        {"cut_short", elf_header(1, 1, 40).substr(0, 19), false},
        {"script", "#!/bin/sh\necho ARM\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        folder.write(c.name, c.bytes);
        EXPECT_EQ(is_arm_executable(folder / c.name), c.arm) << c.name;
    }
    EXPECT_FALSE(is_arm_executable(folder / "missing"));
}

// A stand-in emulator that says what it was asked to run, so that the hook is seen from outside.
class NamedEmulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.write("emulator", "#!/bin/sh\necho \"emulated: $*\"\n");
        ::chmod((folder_ / "emulator").c_str(), 0755);
        folder_.write("arm-program", elf_header(1, 1, 40));
        folder_.write("native-script", "#!/bin/sh\necho \"native: $*\"\n");
        ::chmod((folder_ / "native-script").c_str(), 0755);
    }

    ScratchFolder folder_;
    EnvironmentChange environment_;
};

TEST_F(NamedEmulator, StartsAnArmProgramBehindTheEmulatorsWords)
{
    environment_.set("TESSERAVOLTIX_ARM_EMULATOR", ((folder_ / "emulator").string() + "  -cpu arm11mpcore ").c_str());
    const std::string program = (folder_ / "arm-program").string();
    const auto end = run_process({program, "--frames", "2"});
    EXPECT_EQ(end.exit_status, 0) << end.err;
    EXPECT_EQ(end.out, "emulated: -cpu arm11mpcore " + program + " --frames 2\n");
}

TEST_F(NamedEmulator, LeavesOtherProgramsAndUnsetEmulatorsAlone)
{
    const std::string script = (folder_ / "native-script").string();
    environment_.set("TESSERAVOLTIX_ARM_EMULATOR", (folder_ / "emulator").string().c_str());
    EXPECT_EQ(run_process({script, "x"}).out, "native: x\n");

    const std::vector<std::string> arm_command = {(folder_ / "arm-program").string(), "--help"};
    for (const char* unset : {static_cast<const char*>(nullptr), "", "   "}) {
        environment_.set("TESSERAVOLTIX_ARM_EMULATOR", unset);
        EXPECT_EQ(command_to_start(arm_command), arm_command) << (unset ? unset : "unset");
    }
}

// A variable given for the child replaces this process's own of that name, and the first of two
// given wins: one entry each, so that an emulator that keeps the last of two (qemu does) sees
// the same as the C library.
TEST(ChildProcessEnvironment, AGivenVariableReplacesThisProcesssOwn)
{
    EnvironmentChange environment;
    environment.set("TESSERAVOLTIX_TEST_PLACE", "inherited");
    environment.set("TESSERAVOLTIX_TEST_KEPT", "kept");
    const auto end = run_process(
        {"/usr/bin/env"},
        {"TESSERAVOLTIX_TEST_PLACE=given", "TESSERAVOLTIX_TEST_EMPTY=", "TESSERAVOLTIX_TEST_PLACE=given later"});
    std::vector<std::string> ours;
    std::istringstream lines(end.out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("TESSERAVOLTIX_TEST_")) ours.push_back(line);
    std::sort(ours.begin(), ours.end());
    EXPECT_EQ(ours, (std::vector<std::string>{"TESSERAVOLTIX_TEST_EMPTY=", "TESSERAVOLTIX_TEST_KEPT=kept",
                                              "TESSERAVOLTIX_TEST_PLACE=given"}));
}

}  // namespace
