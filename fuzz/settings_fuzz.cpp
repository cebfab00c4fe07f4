// libFuzzer target: any bytes as settings.ini (checks in settings_check.hpp).
#include "fuzz_target.hpp"
#include "settings_check.hpp"

TESSERAVOLTIX_FUZZ_TARGET(fuzz::settings_problem)
