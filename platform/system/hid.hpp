// What the platform layer may do to the button and touch state behind hidScanInput.
#pragma once

namespace platform {

// Forgets both samples: the next hidScanInput counts every held key as newly pressed.
void reset_hid();

}  // namespace platform
