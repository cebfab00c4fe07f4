// libFuzzer target: any bytes as an input script (checks in input_script_check.hpp).
#include "fuzz_target.hpp"
#include "input_script_check.hpp"

TESSERAVOLTIX_FUZZ_TARGET(fuzz::input_script_problem)
