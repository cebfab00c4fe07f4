// The page's test mode, for the browser tests (tests/web/corpus.test.mjs): with `test-script` in
// its address (?test-script) the page neither mounts the browser's storage nor starts a game of
// its own; instead tesseravoltixPage.playScript(TEXT, FRAMES) plays the input script TEXT (the
// desktop's --input format; its first FRAMES frames when given) from a first start, on an SD
// folder of its own in memory, as fast as the page goes, without drawing, and settles with what
// the headless program would write for it: {digests, files}, the digest lines of every frame
// (--digests) and the files the run left in its SD folder, by name. Its last frame is then on the
// page's canvas (#screens).
// A player's stored progress is never read or written in it, and the page's note says what it is.
#pragma once

namespace platform::test_script {

// Whether the page's address asks for the test mode.
bool requested();
// Puts tesseravoltixPage.playScript in place and says on the page what it is.
void offer();

}  // namespace platform::test_script
