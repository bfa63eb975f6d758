#pragma once

// A SettingsStore held in memory, for tests. Secrets are kept apart from plain values so a test
// can check that a secret never lands in the plain settings.

#include <map>
#include <string>
#include <utility>

#include "lapscope/data/settings_store.h"

namespace lapscope {

class MemorySettings : public SettingsStore {
public:
    using Key = std::pair<std::string, std::string>;  // section, key

    std::map<Key, std::string> values;
    std::map<Key, std::string> secrets;

    std::string get(const std::string& section, const std::string& key,
                    const std::string& fallback = {}) const override
    {
        auto found = values.find({section, key});
        return found == values.end() ? fallback : found->second;
    }
    void save(const std::string& section, const std::string& key, const std::string& value) override
    {
        values[{section, key}] = value;
    }
    // Paths share the plain values: both are bytes here.
    std::string get_path(const std::string& section, const std::string& key) const override { return get(section, key); }
    void save_path(const std::string& section, const std::string& key, const std::string& path) override
    {
        save(section, key, path);
    }
    std::string get_secret(const std::string& section, const std::string& key) const override
    {
        auto found = secrets.find({section, key});
        return found == secrets.end() ? std::string{} : found->second;
    }
    void save_secret(const std::string& section, const std::string& key, const std::string& value) override
    {
        secrets[{section, key}] = value;
    }

    bool has(const std::string& section, const std::string& key) const { return values.count({section, key}) != 0; }
};

} // namespace lapscope
