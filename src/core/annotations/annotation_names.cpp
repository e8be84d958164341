/*
 * Assigns each text of a collection the base name of its annotation files, and maps a name back to
 * its texts. The constructor normalizes every listed path and keeps one plain base per text. It
 * counts how many texts share each folded plain base, then gives unique, safe bases their plain
 * name and the rest a hashed name, with a numeric suffix on a clash. BaseOf looks up the
 * normalized path; for a text not in the list it builds a fresh set of names with that text added.
 * The path helpers turn a base into the .num and .cmnt paths in the work folder.
 */
#include "core/annotations/annotation_names.h"

#include "core/common/paths.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace core {
namespace {

// Longer plain bases count as unsafe. The shared stem is cut shorter so that stem, '~', eight
// digits and a "-k" suffix stay well under the plain limit.
constexpr size_t kMaxPlainBase = 120;
constexpr size_t kMaxSharedStem = 64;

// Drops the scroll part from the first '=' on; a path without '=' comes back whole, since find
// gives npos. Example: "books\a.htm=12" gives "books\a.htm".
std::string_view WithoutScroll(std::string_view path) {
    return path.substr(0, path.find('='));
}

// Control bytes, DEL, and the characters Windows forbids in file names.
bool UnsafeByte(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
           c == '>' || c == '|';
}

// Names Windows keeps for devices, whatever the extension.
bool DeviceName(std::string_view base) {
    // Case is folded first, so "CON" and "Con" match too. The com and lpt names match only with
    // one digit 1 to 9: "com1" matches, "com10" and "com0" do not.
    const std::string folded = Cp1251LowerCase(base);
    if (folded == "con" || folded == "prn" || folded == "aux" || folded == "nul")
        return true;
    return folded.size() == 4 && (folded.rfind("com", 0) == 0 || folded.rfind("lpt", 0) == 0) && folded[3] >= '1' &&
           folded[3] <= '9';
}

bool SafePlain(std::string_view base) {
    if (base.empty() || base.size() > kMaxPlainBase || DeviceName(base))
        return false;
    return std::none_of(base.begin(), base.end(), [](char c) { return UnsafeByte(static_cast<unsigned char>(c)); });
}

// 32-bit FNV-1a: each byte is xored in, then the hash is multiplied, wrapping modulo 2^32.
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

std::string SharedName(std::string_view plain, std::string_view normalized) {
    std::string stem(plain.substr(0, kMaxSharedStem));
    for (char &c : stem)
        if (UnsafeByte(static_cast<unsigned char>(c)))
            c = '_';
    // '~', eight hex digits and the terminator take 10 bytes, so 16 always holds them. Example:
    // plain "index" gives "index~" followed by eight digits.
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", Fnv1a(normalized));
    return stem + hash;
}

// The Windows-1251 base is turned into UTF-8, then into a native path. Any slash left in it
// becomes '_' so that the file cannot land in a subfolder.
std::filesystem::path FileIn(const std::filesystem::path &folder, std::string_view base, std::string_view ext) {
    std::string name = Cp1251ToUtf8(base);
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    name += ext;
    return folder / PathFromUtf8(name);
}

} // namespace

std::string NormalizedTextPath(std::string_view textPath) {
    // Example: "./Books//A.htm=5" is cut and lower-cased to "./books//a.htm". Slashes become '\',
    // the doubled one collapses, and the leading ".\" goes, giving "books\a.htm".
    std::string path = Cp1251LowerCase(WithoutScroll(textPath));
    std::replace(path.begin(), path.end(), '/', '\\');
    std::string out;
    out.reserve(path.size());
    for (char c : path)
        if (c != '\\' || out.empty() || out.back() != '\\')
            out += c;
    // Repeated so that several leading ".\" and '\' in a row, as in "\.\x", are all removed.
    for (;;) {
        if (out.rfind(".\\", 0) == 0)
            out.erase(0, 2);
        else if (out.rfind('\\', 0) == 0)
            out.erase(0, 1);
        else
            break;
    }
    return out;
}

std::string PlainAnnotationBase(std::string_view textPath) {
    std::string_view path = WithoutScroll(textPath);
    // Both separators count. The name runs up to its first '.', so "dir\a.b.htm" gives "a", a name
    // without a dot is kept whole, and one starting with '.' gives an empty base.
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    return std::string(path.substr(0, path.find('.')));
}

TAnnotationNames::TAnnotationNames(const std::vector<std::string> &collectionPaths) : m_paths(collectionPaths) {
    // normalized path -> plain base; of several spellings of one text the smallest, so that the
    // order of the list does not matter
    std::map<std::string, std::string> plainOf;
    for (const std::string &p : collectionPaths) {
        std::string plain = PlainAnnotationBase(p);
        auto [it, added] = plainOf.emplace(NormalizedTextPath(p), plain);
        if (!added && plain < it->second)
            it->second = std::move(plain);
    }
    // Counted over distinct normalized paths, so one text listed twice is one sharer. The key is
    // folded because names compare without case.
    std::map<std::string, int> sharers; // folded plain base -> texts
    for (const auto &[normalized, plain] : plainOf)
        ++sharers[Cp1251LowerCase(plain)];

    // Holds every name handed out, folded, so a hashed name can never equal a kept plain name,
    // even one shaped like "x~0123abcd".
    std::set<std::string> used; // folded names given so far
    std::vector<std::pair<std::string, std::string>> shared;
    for (const auto &[normalized, plain] : plainOf) {
        // Plain names are handed out first, so on a clash it is the hashed name that gets the
        // suffix.
        if (sharers[Cp1251LowerCase(plain)] == 1 && SafePlain(plain)) {
            m_baseOf[normalized] = plain;
            used.insert(Cp1251LowerCase(plain));
        } else {
            shared.emplace_back(normalized, plain);
        }
    }
    // plainOf is ordered by normalized path, so the suffixes below fall the same way every time.
    for (const auto &[normalized, plain] : shared) {
        const std::string name = SharedName(plain, normalized);
        std::string candidate = name;
        // k starts at 2: a clash gives "name-2", then "name-3", until a free folded name is found.
        for (int k = 2; used.count(Cp1251LowerCase(candidate)); ++k)
            candidate = name + "-" + std::to_string(k);
        used.insert(Cp1251LowerCase(candidate));
        m_baseOf[normalized] = candidate;
    }
}

std::string TAnnotationNames::BaseOf(std::string_view textPath) const {
    const auto it = m_baseOf.find(NormalizedTextPath(textPath));
    if (it != m_baseOf.end())
        return it->second;
    // An unlisted text is answered by rebuilding the names with it added, since it may share its
    // plain base with a listed text and then need a hashed name. The rebuilt object holds its
    // normalized path, so the inner call finds it and ends. Each such call costs a full rebuild.
    std::vector<std::string> paths = m_paths;
    paths.emplace_back(textPath);
    return TAnnotationNames(paths).BaseOf(textPath);
}

std::vector<std::string> TAnnotationNames::TextsOf(std::string_view base) const {
    std::vector<std::string> texts;
    const std::string folded = Cp1251LowerCase(base);
    // A linear scan in which names compare folded. The result holds normalized paths, not the
    // spellings given.
    for (const auto &[normalized, name] : m_baseOf)
        if (Cp1251LowerCase(name) == folded)
            texts.push_back(normalized);
    return texts;
}

std::string AnnotationBaseName(const std::vector<std::string> &collectionPaths, std::string_view textPath) {
    return TAnnotationNames(collectionPaths).BaseOf(textPath);
}

std::filesystem::path AnchorFilePath(const std::filesystem::path &workFolder, std::string_view base) {
    return FileIn(workFolder, base, ".num");
}

std::filesystem::path CommentFilePath(const std::filesystem::path &workFolder, std::string_view base) {
    return FileIn(workFolder, base, ".cmnt");
}

} // namespace core
