#pragma once

// A SettingsStore held in memory, for tests. Secrets are kept apart from plain values so a test
// can check that a secret never lands in the plain settings.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "lapscope/data/host/settings_store.h"

namespace lapscope {

class MemorySettings : public SettingsStore {
public:
    using Key = std::pair<std::string, std::string>;  // section, key

    std::map<Key, std::string> values;
    std::map<Key, std::string> secrets;
    // Secrets stored under another key: they cannot be opened until they are sealed anew.
    std::set<Key> unopenable;
    bool sealing_works = true;

    std::string get(const std::string& section, const std::string& key, const std::string& fallback = {}) const override
    {
        auto found = values.find({section, key});
        return found == values.end() ? fallback : found->second;
    }
    void save(const std::string& section, const std::string& key, const std::string& value) override
    {
        values[{section, key}] = value;
    }
    // Paths share the plain values: both are bytes here.
    std::string get_path(const std::string& section, const std::string& key) const override
    {
        return get(section, key);
    }
    void save_path(const std::string& section, const std::string& key, const std::string& path) override
    {
        save(section, key, path);
    }
    std::optional<std::string> get_secret(const std::string& section, const std::string& key) const override
    {
        if (unopenable.count({section, key}))
            return std::nullopt;
        auto found = secrets.find({section, key});
        return found == secrets.end() ? std::string{} : found->second;
    }
    bool save_secret(const std::string& section, const std::string& key, const std::string& value) override
    {
        if (!sealing_works)
            return false;
        secrets[{section, key}] = value;
        unopenable.erase({section, key});
        return true;
    }
    std::string secret_key_place() const override { return "/test/secret.key"; }

    bool has(const std::string& section, const std::string& key) const { return values.count({section, key}) != 0; }
};

}  // namespace lapscope
