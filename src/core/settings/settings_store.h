#pragma once
// The per-user settings of one collection, as named values. The Qt layer stores them with
// QSettings; tests use TMemorySettingsStore. A read of a missing value, or of a value of another
// type, gives nullopt so that the caller keeps its default.
#include "core/text/codepage.h"

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace core {

class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;

    virtual std::optional<int> ReadInteger(const std::string &name) const = 0;
    virtual std::optional<std::string> ReadString(const std::string &name) const = 0;
    virtual std::optional<bool> ReadBool(const std::string &name) const = 0;

    // Writes report whether the value was stored.
    virtual bool WriteInteger(const std::string &name, int value) = 0;
    virtual bool WriteString(const std::string &name, const std::string &value) = 0;
    virtual bool WriteBool(const std::string &name, bool value) = 0;
    virtual bool DeleteValue(const std::string &name) = 0;
    virtual bool ValueExists(const std::string &name) const = 0;

    // Text that belongs to the user, not to the collection (UTF-8, any character). A store of
    // Unicode strings keeps every character; this default goes through Windows-1251 and refuses a
    // text it cannot hold.
    virtual std::optional<std::string> ReadText(const std::string &name) const {
        if (const auto v = ReadString(name))
            return Cp1251ToUtf8(*v);
        return std::nullopt;
    }
    virtual bool WriteText(const std::string &name, const std::string &utf8) {
        const auto cp1251 = Utf8ToCp1251Strict(utf8);
        return cp1251 && WriteString(name, *cp1251);
    }
};

// A yes/no value stored as a boolean or, as other stores keep it, as an integer 0 or 1. Any other
// value counts as missing.
inline std::optional<bool> ReadFlag(const TSettingsStore &store, const std::string &name) {
    if (const auto b = store.ReadBool(name))
        return b;
    if (const auto n = store.ReadInteger(name); n && (*n == 0 || *n == 1))
        return *n == 1;
    return std::nullopt;
}

class TMemorySettingsStore : public TSettingsStore {
public:
    // A text of the user's, as a store of Unicode strings keeps it.
    struct TText {
        std::string Utf8;
        bool operator==(const TText &) const = default;
    };
    using Value = std::variant<int, std::string, bool, TText>;

    std::optional<int> ReadInteger(const std::string &name) const override { return Get<int>(name); }
    std::optional<std::string> ReadString(const std::string &name) const override { return Get<std::string>(name); }
    std::optional<bool> ReadBool(const std::string &name) const override { return Get<bool>(name); }
    bool WriteInteger(const std::string &name, int value) override { return Put(name, value); }
    bool WriteString(const std::string &name, const std::string &value) override { return Put(name, value); }
    bool WriteBool(const std::string &name, bool value) override { return Put(name, value); }
    std::optional<std::string> ReadText(const std::string &name) const override {
        if (const auto t = Get<TText>(name))
            return t->Utf8;
        return TSettingsStore::ReadText(name);
    }
    bool WriteText(const std::string &name, const std::string &utf8) override { return Put(name, TText{utf8}); }
    bool DeleteValue(const std::string &name) override { return m_values.erase(name) > 0; }
    bool ValueExists(const std::string &name) const override { return m_values.count(name) > 0; }

    const std::map<std::string, Value> &Values() const { return m_values; }
    // Tests that simulate a failing store switch writes off.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    template <class T> std::optional<T> Get(const std::string &name) const {
        auto it = m_values.find(name);
        if (it == m_values.end() || !std::holds_alternative<T>(it->second))
            return std::nullopt;
        return std::get<T>(it->second);
    }
    bool Put(const std::string &name, Value value) {
        if (m_readOnly)
            return false;
        m_values[name] = std::move(value);
        return true;
    }

    std::map<std::string, Value> m_values;
    bool m_readOnly = false;
};

} // namespace core
