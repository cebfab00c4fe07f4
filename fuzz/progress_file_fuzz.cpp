// libFuzzer target: any bytes as the progress file on the card (checks in progress_file_check.hpp).
#include "fuzz_target.hpp"
#include "progress_file_check.hpp"

TESSERAVOLTIX_FUZZ_TARGET(fuzz::progress_file_problem)
