#pragma once
// Settings of one collection in QSettings: organisation "Orvantis", application "Quillmark", one
// group per collection (its registry name), so that two collections never share values.
#include "core/settings/settings_store.h"

#include <QSettings>

#include <memory>

namespace platform {

class TQtSettingsStore : public core::TSettingsStore {
public:
    // registryName is Windows-1251, as the collection list carries it.
    explicit TQtSettingsStore(const std::string &registryName);

    std::optional<int> ReadInteger(const std::string &name) const override;
    std::optional<std::string> ReadString(const std::string &name) const override;
    std::optional<bool> ReadBool(const std::string &name) const override;
    bool WriteInteger(const std::string &name, int value) override;
    bool WriteString(const std::string &name, const std::string &value) override;
    bool WriteBool(const std::string &name, bool value) override;
    // QSettings keeps Unicode strings: a text keeps every character.
    std::optional<std::string> ReadText(const std::string &name) const override;
    bool WriteText(const std::string &name, const std::string &utf8) override;
    bool DeleteValue(const std::string &name) override;
    bool ValueExists(const std::string &name) const override;

    void Sync();

private:
    QVariant Value(const std::string &name) const;
    bool Write(const std::string &name, const QVariant &value);

    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
