#include "platform/qt_text.h"

#include "core/text/codepage.h"

#include <array>

namespace platform {

QString FromCp1251(std::string_view bytes) {
    // core's code page table, copied once into a form that decodes at memory speed.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<size_t>(b)] = static_cast<char16_t>(core::Cp1251ToUnicode(static_cast<unsigned char>(b)));
        return t;
    }();
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    auto *d = reinterpret_cast<char16_t *>(out.data());
    for (const char c : bytes)
        *d++ = table[static_cast<unsigned char>(c)];
    return out;
}

std::string ToCp1251(const QString &text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (const QChar ch : text) {
        const auto b = core::UnicodeToCp1251(ch.unicode());
        out += b ? static_cast<char>(*b) : '?';
    }
    return out;
}

QString PathFromCp1251(std::string_view bytes) {
    return FromCp1251(bytes);
}

std::string PathToCp1251(const QString &path) {
    return ToCp1251(path);
}

QString QtPath(const std::filesystem::path &path) {
    const std::u8string u8 = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char *>(u8.data()), static_cast<qsizetype>(u8.size()));
}

std::filesystem::path FsPath(const QString &path) {
    const QByteArray utf8 = path.toUtf8();
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string UpperUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUpper().toStdString();
}

} // namespace platform
