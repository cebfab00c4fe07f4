// libFuzzer target: any bytes as keys.ini and as settings.ini (checks in player_files_check.hpp).
#include "fuzz_target.hpp"
#include "player_files_check.hpp"

TESSERAVOLTIX_FUZZ_TARGET(fuzz::player_files_problem)
