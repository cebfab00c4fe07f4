// Start options over the file, and the player's changes over it again.
#include "window/core/settings_merge.hpp"

namespace platform {
namespace {

template <typename Value>
void take_if_changed(Value& kept, const Value& start, const Value& end)
{
    if (end != start) kept = end;
}

}  // namespace

KeptSettings settings_for_run(const KeptSettings& file, const StartRequest& request)
{
    KeptSettings run = file;
    if (request.given.layout) run.layout.kind = request.layout.kind;
    if (request.given.swap) run.layout.swapped = request.layout.swapped;
    if (request.given.scale_mode) run.layout.scale = request.layout.scale;
    if (request.given.fullscreen) run.fullscreen = request.fullscreen;
    if (request.scale || run.layout.kind != file.layout.kind) run.size.reset();
    if (request.scale) run.maximised = false;  // --scale asks for its size
    return run;
}

KeptSettings settings_after_run(const KeptSettings& file, const KeptSettings& start, const KeptSettings& end)
{
    KeptSettings kept = file;
    take_if_changed(kept.layout.kind, start.layout.kind, end.layout.kind);
    take_if_changed(kept.layout.swapped, start.layout.swapped, end.layout.swapped);
    take_if_changed(kept.layout.scale, start.layout.scale, end.layout.scale);
    take_if_changed(kept.fullscreen, start.fullscreen, end.fullscreen);
    take_if_changed(kept.maximised, start.maximised, end.maximised);
    take_if_changed(kept.position, start.position, end.position);
    if (end.layout.kind != start.layout.kind) kept.size = end.size;
    take_if_changed(kept.size, start.size, end.size);
    return kept;
}

}  // namespace platform
