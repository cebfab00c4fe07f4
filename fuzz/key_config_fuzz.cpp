// libFuzzer target: any bytes as keys.ini (checks in key_config_check.hpp).
#include "fuzz_target.hpp"
#include "key_config_check.hpp"

TESSERAVOLTIX_FUZZ_TARGET(fuzz::key_config_problem)
