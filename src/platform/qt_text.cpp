/*
 * Converts between the program's Windows-1251 bytes, Qt's UTF-16 strings and native paths.
 * FromCp1251 and ToCp1251 map each byte to one UTF-16 unit and back through core's code page, and
 * the Cp1251 path functions only pass through them. QtPath and FsPath go by UTF-8 through core's
 * path helpers instead.
 */
#include "platform/qt_text.h"

#include "core/common/error.h"
#include "core/common/paths.h"
#include "core/text/codepage.h"

#include "platform/platform_texts.h"

#include <array>
#include <new>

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

QString ErrorText(const std::exception &error) {
    // Only core's errors carry Windows-1251 text meant for the user; the what() text of any other
    // exception is never shown.
    if (dynamic_cast<const core::EError *>(&error))
        return FromCp1251(error.what());
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return texts::OutOfMemory();
    return texts::InternalError();
}

std::string ToCp1251(const QString &text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (const QChar ch : text) {
        const auto b = core::UnicodeToCp1251(ch.unicode());
        // Every UTF-16 unit gives exactly one byte, so the reserve above is exact; a unit with no
        // Windows-1251 byte gives '?'.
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
    const std::string utf8 = core::PathToUtf8(path);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::filesystem::path FsPath(const QString &path) {
    const QByteArray utf8 = path.toUtf8();
    return core::PathFromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

std::string UpperUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUpper().toStdString();
}

} // namespace platform
