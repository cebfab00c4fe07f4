// Environment variables set for one test; the old values come back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EnvironmentChange {
public:
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // Copied before the change, since setenv may invalidate what getenv returned; nullopt
        // marks a variable that was not set.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvironmentChange()
    {
        // Newest first, so a name set twice ends at its value from before the first set().
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
