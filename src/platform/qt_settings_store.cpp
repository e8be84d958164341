/*
 * Keeps settings in QSettings in the user's native store, under one flat group named after
 * registryName. Names and string values are converted between Windows-1251 and QString, and text
 * values as UTF-8. A typed read accepts either a natively typed value or a string that parses
 * fully as that type, and gives nothing otherwise. Each write reports the store's status and
 * writability right after setValue.
 */
#include "platform/qt_settings_store.h"

#include "platform/qt_text.h"

namespace platform {
namespace {

// Names are converted from Windows-1251 the same way for every read, write and delete.
QString Key(const std::string &name) {
    return FromCp1251(name);
}

} // namespace

TQtSettingsStore::TQtSettingsStore(const std::string &registryName)
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvantis"),
                                             QStringLiteral("Quillmark"))) {
    // A group name may not hold '/' or '\' without making sub-groups; keep the name flat.
    QString group = FromCp1251(registryName);
    // For example, "a/b\c" becomes the group "a_b_c".
    group.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // An empty name becomes "_", so the values still sit in a group of their own.
    m_settings->beginGroup(group.isEmpty() ? QStringLiteral("_") : group);
}

QVariant TQtSettingsStore::Value(const std::string &name) const {
    return m_settings->value(Key(name));
}

// An INI-backed store gives every value back as a string; a typed read accepts a string only
// when it is the full text of a value of that type, so a wrong type still counts as missing.
std::optional<int> TQtSettingsStore::ReadInteger(const std::string &name) const {
    const QVariant v = Value(name);
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt) {
        bool ok = false;
        // toInt fails for a LongLong or UInt outside the int range, for example a UInt of
        // 3000000000, and that gives nothing.
        const int n = v.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // The whole string must be an integer. For example, "12" reads as 12, while "12abc" gives
        // nothing.
        const int n = v.toString().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> TQtSettingsStore::ReadString(const std::string &name) const {
    const QVariant v = Value(name);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    // The string comes back in Windows-1251.
    return ToCp1251(v.toString());
}

std::optional<bool> TQtSettingsStore::ReadBool(const std::string &name) const {
    const QVariant v = Value(name);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        // Only the exact lowercase words count, so "1" or "True" read as missing.
        if (s == QLatin1String("true"))
            return true;
        if (s == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<std::string> TQtSettingsStore::ReadText(const std::string &name) const {
    const QVariant v = Value(name);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    // ReadText, unlike ReadString, returns the value in UTF-8.
    return v.toString().toStdString();
}

bool TQtSettingsStore::WriteText(const std::string &name, const std::string &utf8) {
    return Write(name, QString::fromStdString(utf8));
}

bool TQtSettingsStore::Write(const std::string &name, const QVariant &value) {
    m_settings->setValue(Key(name), value);
    // The status is read right after setValue, and a store that is not writable also counts as a
    // failed write.
    return m_settings->status() == QSettings::NoError && m_settings->isWritable();
}

bool TQtSettingsStore::WriteInteger(const std::string &name, int value) {
    return Write(name, value);
}

bool TQtSettingsStore::WriteString(const std::string &name, const std::string &value) {
    return Write(name, FromCp1251(value));
}

bool TQtSettingsStore::WriteBool(const std::string &name, bool value) {
    return Write(name, value);
}

bool TQtSettingsStore::DeleteValue(const std::string &name) {
    // Existence is checked before removing, so the result tells whether anything was deleted.
    const bool existed = m_settings->contains(Key(name));
    m_settings->remove(Key(name));
    return existed;
}

bool TQtSettingsStore::ValueExists(const std::string &name) const {
    return m_settings->contains(Key(name));
}

void TQtSettingsStore::Sync() {
    // Pending changes are written to the store, and changes made by others are read in.
    m_settings->sync();
}

} // namespace platform
