/*
 * Finds the <img> references of a text, copies each picture it may take from the collection into
 * the temporary folder, and later swaps the references for data: URIs of those copies.
 * CopyPictures walks FindPictureReferences and sends each distinct reference through CopyPicture,
 * which uses PicturePlaceOf to refuse or place it, recording the reference and the written file in
 * a TPictureCopy. EmbedPictures scans the html again and matches on reference text, so it needs
 * the html CopyPictures saw. It reads each copy back from disk, so the copies must still exist
 * when it runs.
 */
#include "core/export/pictures.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/common/file_io.h"
#include "core/html/tokenizer.h"

#include <cstdint>
#include <map>
#include <system_error>

namespace core {

namespace fs = std::filesystem;

namespace {

// Folds ASCII letters only; bytes above 0x7F pass unchanged, so Windows-1251 and UTF-8 text both
// come through.
std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "http:", "file:", "data:", and a drive letter "C:" alike.
bool StartsWithScheme(std::string_view s) {
    // Matches a letter, then letters, digits, '+', '-' or '.', up to a ':'. "C:x" and "data:..."
    // match; "a.gif" has no colon, and "img/a:b" stops at '/'.
    if (s.empty() || !IsAsciiLetter(s[0]))
        return false;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ':')
            return true;
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

// No archive member is larger.
constexpr uintmax_t kMaxPictureSize = INT32_MAX;

std::optional<std::string> ReadFile(const fs::path &file) {
    TFileBytes read = ReadFileBounded(file, kMaxPictureSize);
    // Any state other than Read gives nullopt, and EmbedPictures then leaves that reference empty.
    if (read.State != TFileReadState::Read)
        return std::nullopt;
    return std::move(read.Bytes);
}

} // namespace

std::vector<TPictureReference> FindPictureReferences(std::string_view html) {
    std::vector<TPictureReference> out;
    // With entities off the values stay as written, so Start and Length index the raw html that
    // EmbedPictures splices.
    THtmlTokenizer tokens(html, {.Entities = false});
    while (tokens.Next()) {
        if (tokens.Kind() != THtmlToken::StartTag || !tokens.NameIs("img"))
            continue;
        // A tag cut off by the end of the text is no tag for a reader of the page.
        if (!tokens.Closed())
            break;
        const THtmlAttribute *src = tokens.Attribute("src");
        if (!src || !src->HasValue)
            continue;
        TPictureReference ref;
        ref.Start = src->ValueBegin;
        ref.Length = src->ValueEnd - src->ValueBegin;
        ref.Quoted = src->Quote != 0;
        ref.Text = std::string(html.substr(ref.Start, ref.Length));
        out.push_back(std::move(ref));
    }
    return out;
}

std::optional<TPicturePlace> PicturePlaceOf(std::string_view reference) {
    if (reference.empty() || reference[0] == '/' || reference[0] == '\\' || StartsWithScheme(reference))
        return std::nullopt;
    std::vector<std::string_view> parts;
    size_t begin = 0;
    // The loop runs through size inclusive so the last part closes at the end. Empty and "." parts
    // drop out, so "img//./a.gif" gives the parts img and a.gif.
    for (size_t i = 0; i <= reference.size(); ++i) {
        if (i < reference.size() && static_cast<unsigned char>(reference[i]) < 0x20)
            return std::nullopt;
        if (i == reference.size() || reference[i] == '/' || reference[i] == '\\') {
            const std::string_view part = reference.substr(begin, i - begin);
            if (part == "..")
                return std::nullopt;
            if (!part.empty() && part != ".")
                parts.push_back(part);
            begin = i + 1;
        }
    }
    // Without this check, "img/" and "img/." would give the folder name as a file, so they are
    // refused here.
    const char last = reference.back();
    if (parts.empty() || last == '/' || last == '\\' || reference.ends_with("/.") || reference.ends_with("\\."))
        return std::nullopt; // names a folder
    // parts.back() is the file and the part before it the folder: "old/img/a.gif" gives Folder
    // "img" and File "a.gif".
    TPicturePlace place;
    place.File = std::string(parts.back());
    if (parts.size() > 1)
        place.Folder = std::string(parts[parts.size() - 2]);
    return place;
}

std::optional<fs::path> CopyPicture(const TContentSource &source, const std::string &collectionFolder,
                                    const fs::path &tempFolder, std::string_view reference) {
    const auto place = PicturePlaceOf(reference);
    if (!place)
        return std::nullopt;
    // Archive paths join with '\': "old/img/a.gif" reads collectionFolder + "img\a.gif".
    const std::string from = collectionFolder + (place->Folder.empty() ? "" : place->Folder + "\\") + place->File;
    std::string bytes;
    try {
        // Only EFOpenError, a missing picture, becomes nullopt; ELoadError goes on to the caller.
        bytes = source.Read(from).Take();
    } catch (const EFOpenError &) {
        return std::nullopt;
    }
    const fs::path folder = place->Folder.empty() ? tempFolder : tempFolder / NativePath(place->Folder);
    std::error_code ec;
    // The error code is not checked; an EFileError from the write below is what turns a failed
    // copy into nullopt.
    fs::create_directories(folder, ec);
    const fs::path target = folder / NativePath(place->File);
    try {
        WriteFileAtomically(target, bytes, {.MakeFolder = false});
    } catch (const EFileError &) {
        return std::nullopt;
    }
    return target;
}

std::vector<TPictureCopy> CopyPictures(const TContentSource &source, const std::string &collectionFolder,
                                       const fs::path &tempFolder, std::string_view html) {
    std::vector<TPictureCopy> out;
    for (const TPictureReference &ref : FindPictureReferences(html)) {
        bool known = false;
        // Duplicates are matched on reference text, so "a.gif" written twice in the page is copied
        // once.
        for (const TPictureCopy &c : out)
            known = known || c.Reference == ref.Text;
        if (known)
            continue;
        if (auto written = CopyPicture(source, collectionFolder, tempFolder, ref.Text))
            out.push_back({ref.Text, std::move(*written)});
    }
    return out;
}

std::string EmbedPictures(std::string_view html, const std::vector<TPictureCopy> &copies) {
    std::map<std::string, std::string> uris; // reference -> data: URI
    std::string out;
    size_t done = 0;
    for (const TPictureReference &ref : FindPictureReferences(html)) {
        std::string replacement;
        // A data: reference, in any case, is kept as it is and never looked up in copies.
        if (AsciiLower(ref.Text.substr(0, 5)) == "data:") {
            replacement = ref.Text;
        } else if (auto it = uris.find(ref.Text); it != uris.end()) {
            replacement = it->second;
        } else {
            for (const TPictureCopy &c : copies) {
                if (c.Reference != ref.Text)
                    continue;
                // A copy that cannot be read back leaves the replacement empty.
                if (const auto bytes = ReadFile(c.Written))
                    replacement = "data:" + PictureMimeType(*bytes, ref.Text) + ";base64," + Base64(*bytes);
                break;
            }
            // The cache keeps empty results too, so a repeated missing reference is searched for
            // and read only once.
            uris[ref.Text] = replacement;
        }
        out.append(html.substr(done, ref.Start - done));
        // An unquoted value gets quotes: an empty one would take the next attribute as the picture.
        if (ref.Quoted)
            out += replacement;
        else
            out += "\"" + replacement + "\"";
        // done moves past the old value, so the next splice copies the html between the two
        // references.
        done = ref.Start + ref.Length;
    }
    out.append(html.substr(done));
    return out;
}

std::string PictureMimeType(std::string_view bytes, std::string_view fileName) {
    // Magic bytes come first, so a PNG named "a.gif" still gets image/png; the extension is only a
    // fallback.
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return "image/gif";
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.starts_with("BM"))
        return "image/bmp";
    const std::string name = AsciiLower(fileName);
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (ext == "gif")
        return "image/gif";
    if (ext == "png")
        return "image/png";
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    if (ext == "bmp")
        return "image/bmp";
    return "application/octet-stream";
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four digits per started group of three bytes: 4 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Handles whole groups of three bytes; "Man" becomes "TWFu".
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    // One leftover byte gives two digits and "==" ("M" becomes "TQ=="); two leftover bytes give
    // three digits and "=".
    if (i < bytes.size()) {
        uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace core
