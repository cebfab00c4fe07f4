// Sharp filling: the handheld's picture scaled up by a whole factor with crisp pixels, then down
// to the window's size with linear filtering (picture_scaler does both in one step). The pixels
// stay square and sharp, only their edges are blended, at any window size.
#pragma once

namespace platform {

// The whole factor to scale `size` pixels up by before drawing them into `target` pixels: the
// smallest whose result is at least as large, so the linear step only ever shrinks.
int sharp_factor(int size, int target);

}  // namespace platform
