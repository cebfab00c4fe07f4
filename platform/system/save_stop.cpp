// The process stopped at a named step of a save, once per run.
#include "system/save_stop.hpp"

#include <signal.h>

#include <array>
#include <utility>

namespace platform {
namespace {

// Both lookups below read this table, so a step's name is accepted and listed from one place.
constexpr std::array<std::pair<SaveStep, std::string_view>, 5> step_names{{
    {SaveStep::opened, "opened"},
    {SaveStep::writing, "writing"},
    {SaveStep::closed, "closed"},
    {SaveStep::removed, "removed"},
    {SaveStep::renamed, "renamed"},
}};

// Empty when no stop is pending.
std::optional<SaveStep> stop_step;

}  // namespace

std::optional<SaveStep> save_step_named(std::string_view name)
{
    for (const auto& [step, step_name] : step_names)
        if (step_name == name) return step;
    return std::nullopt;
}

std::string save_step_names()
{
    std::string names;
    // The separator goes before each name but the first: "opened, writing, ...".
    for (const auto& [step, name] : step_names) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

void stop_save_at(std::optional<SaveStep> step) { stop_step = step; }

void save_step_reached(SaveStep step)
{
    // An empty optional equals no step, so without a request this returns at once.
    if (stop_step != step) return;
    // Cleared before the signal, so that a process continued with SIGCONT does not stop at this
    // step again.
    stop_step.reset();
    raise(SIGSTOP);
}

}  // namespace platform
