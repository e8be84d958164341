// Pictures of an exported text: found in the img tags, copied by the folder rule into the
// temporary folder, refused when they would lead outside, and embedded as data: URIs.
#include "archive_test_util.h"

#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/export/export_files.h"
#include "core/export/pictures.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testutil::W;

std::vector<std::string> Texts(const std::vector<core::TPictureReference> &refs) {
    std::vector<std::string> out;
    for (const auto &r : refs)
        out.push_back(r.Text);
    return out;
}

// Each case runs FindPictureReferences on its HTML and compares the reference texts in order.
// Together the cases fix these rules: letter case is kept. An unquoted value ends at a blank, a
// line break or '>'. A repeated picture is listed each time. Only a src attribute counts, not the
// letters src= inside another name or value. Comments and scripts are skipped. A tag without its
// closing '>' stops the whole search, so b.gif in that case is lost.
TEST(FindPictureReferences, tagForms_table) {
    struct Case {
        const char *name;
        std::string html;
        std::vector<std::string> expected;
    };
    // In the lowsrc case the text "src=" appears before the real attribute. The expected y.gif
    // shows that a name merely ending in src is not taken.
    const Case cases[] = {
        {"quoted, the reference keeps its letter case",
         R"(<p><IMG SRC="Img/Photo.GIF" width=3></p>)",
         {"Img/Photo.GIF"}},
        {"unquoted up to a blank", "<img src=img/a.gif width=3>", {"img/a.gif"}},
        {"unquoted up to the tag's end", "<img src=img/a.gif>", {"img/a.gif"}},
        {"unquoted up to a line break", "<img\nsrc=img/a.gif\nwidth=3>", {"img/a.gif"}},
        {"single quotes", "<img src='b c.gif'>", {"b c.gif"}},
        {"the quoted form wins over an earlier bare src=", R"(<img lowsrc=x.gif src="y.gif">)", {"y.gif"}},
        {"several tags in order",
         R"(<img src="a.gif"><p>x</p><img src=b.gif><img src="a.gif">)",
         {"a.gif", "b.gif", "a.gif"}},
        {"no src: no reference", R"(<img alt="x"><img src="z.gif">)", {"z.gif"}},
        {"a quoted '>' does not end the tag", R"(<img alt="a>b" src="x.gif">)", {"x.gif"}},
        {"src= inside another value is no reference", R"(<img alt='src="y.gif"' src="x.gif">)", {"x.gif"}},
        {"white space around '='", "<img src = \"a.gif\">", {"a.gif"}},
        {"pictures in comments and scripts are not shown, so not copied",
         R"(<!-- <img src="old.gif"> --><script>w('<img src="s.gif">')</script><img src="a.gif">)",
         {"a.gif"}},
        {"a tag without '>' ends the search", R"(<img src="a.gif"><img src="b.gif")", {"a.gif"}},
        {"Cyrillic reference", W(R"(<img src="img/карта_рек.gif">)"), {W("img/карта_рек.gif")}},
        {"no pictures", "<p>text</p>", {}},
    };
    for (const Case &c : cases) {
        // Every case shares one test body, so the trace names the failing case in the failure
        // output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Texts(core::FindPictureReferences(c.html)), c.expected);
    }
}

// PicturePlaceOf keeps only the last folder of a reference and the file name; both '/' and '\'
// separate. A case expecting std::nullopt is a refused reference: a '..' segment anywhere, an
// absolute or drive path, a URL or data URI, a control character, an empty file part, or nothing
// at all.
TEST(PicturePlaceOf, folderRule_andRefusedNames_table) {
    struct Case {
        const char *name;
        std::string reference;
        std::optional<core::TPicturePlace> expected;
    };
    using P = core::TPicturePlace;
    // Worked example: "./img/./a.gif" splits into ".", "img", "." and "a.gif". The dot segments
    // are dropped, the last folder is img, and the result is {"img", "a.gif"}.
    const Case cases[] = {
        {"file only", "a.gif", P{"", "a.gif"}},
        {"one folder", "img/a.gif", P{"img", "a.gif"}},
        {"two folders: only the last counts", "F1/F2/x.gif", P{"F2", "x.gif"}},
        {"backslashes separate too", "F1\\F2\\x.gif", P{"F2", "x.gif"}},
        {"mixed separators", "F1\\F2/x.gif", P{"F2", "x.gif"}},
        {"a dot folder is no folder", "./img/./a.gif", P{"img", "a.gif"}},
        {"doubled separator", "img//a.gif", P{"img", "a.gif"}},
        {"Cyrillic names", W("Рисунки/карта.gif"), P{W("Рисунки"), W("карта.gif")}},
        {"parent folder", "../a.gif", std::nullopt},
        {"parent folder deeper in", "img/../../etc/a.gif", std::nullopt},
        {"parent folder behind a backslash", "img\\..\\..\\a.gif", std::nullopt},
        {"parent folder as the file", "img/..", std::nullopt},
        {"absolute path", "/etc/passwd", std::nullopt},
        {"absolute backslash path", "\\\\server\\share\\a.gif", std::nullopt},
        {"drive", "C:\\Windows\\a.bmp", std::nullopt},
        {"drive without separator", "c:a.gif", std::nullopt},
        {"file URL", "file:///etc/passwd", std::nullopt},
        {"http URL", "http://example.org/a.gif", std::nullopt},
        {"data URI", "data:image/gif;base64,R0lG", std::nullopt},
        {"control character", std::string("img/a\0b.gif", 11), std::nullopt},
        {"line break", "img/a\n.gif", std::nullopt},
        {"empty", "", std::nullopt},
        {"a folder, no file", "img/", std::nullopt},
        {"dot", ".", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::PicturePlaceOf(c.reference), c.expected);
    }
}

// The temporary folder is a child of the root, so listing the whole root catches any file written
// beside it. Both secret.gif entries hold bytes: if a refused reference were followed anyway, a
// read would succeed and a file would appear.
class CopyPicturesTest : public ::testing::Test {
protected:
    CopyPicturesTest() {
        m_temp = m_root.Path() / "temp";
        fs::create_directories(m_temp);
        m_source.Add(m_folder + "img\\a.gif", "GIF89a-a");
        m_source.Add(m_folder + "F2\\x.gif", "GIF89a-x");
        m_source.Add(m_folder + "top.png", "\x89PNG\r\n\x1a\n-top");
        m_source.Add(m_folder + W("Рисунки\\карта.gif"), "GIF89a-map");
        // What a refused name would reach if it were followed.
        m_source.Add("secret.gif", "GIF89a-secret");
        m_source.Add(m_folder + "..\\secret.gif", "GIF89a-secret");
    }

    // Only regular files are listed, relative to the folder and sorted. Comparisons therefore
    // ignore iteration order, and an empty picture folder left behind does not show here.
    std::vector<fs::path> FilesUnder(const fs::path &folder) const {
        std::vector<fs::path> out;
        for (const auto &e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                out.push_back(fs::relative(e.path(), folder));
        std::sort(out.begin(), out.end());
        return out;
    }

    // Every path in the source is this prefix plus backslash-separated names, whatever separators
    // the HTML reference used.
    const std::string m_folder = W("Работы\\");
    core::TMemoryContentSource m_source;
    testutil::TTempDir m_root;
    fs::path m_temp;
};

// Only the last folder of the reference is used, both for the lookup in the source and for the
// place in temp. The only stored copy, under F2, is found, and the file is written to
// temp/F2/x.gif.
TEST_F(CopyPicturesTest, pictureTwoFoldersDeep_readFromTheLastFolder_copiedIntoItsNameInTemp) {
    const auto written = core::CopyPicture(m_source, m_folder, m_temp, "F1/F2/x.gif");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, m_temp / "F2" / "x.gif");
    EXPECT_EQ(testutil::ReadBytes(*written), "GIF89a-x");
    EXPECT_FALSE(fs::exists(m_temp / "F1")) << "the first folder plays no part";
}

TEST_F(CopyPicturesTest, everyPictureOfTheHtml_onceEach_missingAndRefusedSkipped) {
    const std::string html = W(R"(<img src="img/a.gif"><img src=top.png><img src="Old/Рисунки/карта.gif">)"
                               R"(<img src="img/a.gif"><img src="img/missing.gif"><img src="../secret.gif">)"
                               R"(<img src="http://example.org/x.gif"><img src="data:image/gif;base64,R0lG">)");
    const auto copies = core::CopyPictures(m_source, m_folder, m_temp, html);
    std::vector<std::string> refs;
    for (const auto &c : copies)
        refs.push_back(c.Reference);
    EXPECT_EQ(refs, (std::vector<std::string>{"img/a.gif", "top.png", W("Old/Рисунки/карта.gif")}));
    // The Cyrillic reference lands under its last folder only, so the Old folder is never created.
    EXPECT_EQ(FilesUnder(m_temp), (std::vector<fs::path>{"img/a.gif", "top.png", "Рисунки/карта.gif"}));
    // Three files under the root means all three copies are inside temp; a write anywhere else
    // would make a fourth.
    EXPECT_EQ(FilesUnder(m_root.Path()).size(), 3u) << "nothing written beside the temporary folder";
}

// Each refused form, including the backslash and drive forms, gives an empty result. The fixture's
// secret.gif entries are never copied, so the root stays empty.
TEST_F(CopyPicturesTest, refusedNames_nothingReadNorWritten) {
    for (const char *ref : {"../secret.gif", "img/../../secret.gif", "..\\secret.gif", "/secret.gif", "C:\\secret.gif",
                            "file:///secret.gif"}) {
        SCOPED_TRACE(ref);
        EXPECT_FALSE(core::CopyPicture(m_source, m_folder, m_temp, ref));
    }
    EXPECT_TRUE(FilesUnder(m_root.Path()).empty());
}

// EmbedPictures writes each copied picture back as a double-quoted data: URI, even where the src
// was unquoted, and keeps the attributes after it. A missing or refused picture gets an empty src.
// A data: URI already present is left untouched.
TEST_F(CopyPicturesTest, embedPictures_dataUris_refusedAndMissingEmptied) {
    const std::string html = R"(<p><img src="img/a.gif" alt=a><img src=top.png width=2>)"
                             R"(<img src="img/missing.gif"><img src=../secret.gif alt=s>)"
                             R"(<img src="data:image/gif;base64,R0lG"></p>)";
    const auto copies = core::CopyPictures(m_source, m_folder, m_temp, html);
    // The expected text builds its payloads with Base64 so the test compares structure rather than
    // hand-encoded strings. The MIME type of each URI comes from the copied bytes.
    EXPECT_EQ(core::EmbedPictures(html, copies),
              "<p><img src=\"data:image/gif;base64," + core::Base64("GIF89a-a") +
                  "\" alt=a><img src=\"data:image/png;base64," + core::Base64("\x89PNG\r\n\x1a\n-top") +
                  "\" width=2><img src=\"\"><img src=\"\" alt=s><img src=\"data:image/gif;base64,R0lG\"></p>");
}

// The leading bytes decide first: GIF87a wins over a .jpg name. Only when the bytes are unknown
// does the extension decide, compared without regard to case (X.JPEG). Unknown bytes with an
// unknown extension give application/octet-stream.
TEST(PictureMimeType, bytesFirst_thenExtension) {
    EXPECT_EQ(core::PictureMimeType("GIF87a...", "x.jpg"), "image/gif");
    EXPECT_EQ(core::PictureMimeType("\xFF\xD8\xFF\xE0", "x"), "image/jpeg");
    EXPECT_EQ(core::PictureMimeType("BM....", "x"), "image/bmp");
    EXPECT_EQ(core::PictureMimeType("????", "X.JPEG"), "image/jpeg");
    EXPECT_EQ(core::PictureMimeType("????", "x.dat"), "application/octet-stream");
}

// Standard alphabet with '=' padding: 1 byte gives 2 characters plus "==", 2 bytes give 3 plus
// "=", and 3 bytes give exactly 4. The last input is built with an explicit length so its NUL byte
// is encoded, and its output shows the '/' and '+' letters.
TEST(Base64, knownVectors) {
    EXPECT_EQ(core::Base64(""), "");
    EXPECT_EQ(core::Base64("f"), "Zg==");
    EXPECT_EQ(core::Base64("fo"), "Zm8=");
    EXPECT_EQ(core::Base64("foo"), "Zm9v");
    EXPECT_EQ(core::Base64("foobar"), "Zm9vYmFy");
    EXPECT_EQ(core::Base64(std::string("\xFF\x00\xFE", 3)), "/wD+");
}

// TExportFiles writes the document into temp with the charset meta changed to utf-8, its pictures
// embedded and the notes of the matching .txt appended. The object's end must remove the HTML, the
// picture copies and their folders.
TEST_F(CopyPicturesTest, exportFiles_preparedUtf8HtmlWithEmbeddedPictures_allRemovedAfterwards) {
    m_source.Add(m_folder + W("отчёт.htm"),
                 W("<html><head><meta content=\"text/html; charset=Windows-1251\"></head><body>\r\n"
                   "<p>Текст</p><img src=\"img/a.gif\"><img src=\"F1/F2/x.gif\">\r\n</body></html>"));
    m_source.Add(m_folder + W("отчёт.txt"), W("1;2;Примечание\r\n"));
    fs::path html;
    {
        // Only the file name of the document name counts: "Works\\отчёт.htm" is read from
        // m_folder, and the HTML is named отчёт.htm in temp.
        core::TExportFiles files(m_source, m_folder, {}, m_temp, W("Works\\отчёт.htm"));
        html = files.Html();
        EXPECT_EQ(html, m_temp / "отчёт.htm");
        // Two copies, one for img/a.gif and one for F1/F2/x.gif, which is read from F2.
        EXPECT_EQ(files.Pictures().size(), 2u);
        EXPECT_EQ(testutil::ReadBytes(html),
                  "<html><head><meta content=\"text/html; charset=utf-8\"></head><body>\r\n<p>Текст</p>"
                  "<img src=\"data:image/gif;base64," +
                      core::Base64("GIF89a-a") + "\"><img src=\"data:image/gif;base64," + core::Base64("GIF89a-x") +
                      "\">\r\n<hr><sup>1</sup>Примечание\r<br></BODY></HTML>\r\n");
    }
    EXPECT_TRUE(FilesUnder(m_temp).empty());
    // FilesUnder ignores folders, so this second check is needed to show that the img and F2
    // folders were removed too.
    EXPECT_TRUE(fs::is_empty(m_temp)) << "the picture folders go too";
}

// When the path names a picture, the HTML holds a single img tag with a data: URI of the picture's
// bytes. Its name is the picture's name with a .htm extension, and the picture's own folder plays
// no part in it.
TEST_F(CopyPicturesTest, exportFiles_aPictureBecomesADocumentHoldingIt) {
    struct Case {
        const char *name;
        std::string path;
        std::string bytes;
        std::string mime;
        fs::path html;
    };
    const Case cases[] = {
        {"in a folder of the collection", m_folder + "img\\a.gif", "GIF89a-a", "image/gif", "a.htm"},
        {"another folder, a Cyrillic name", m_folder + W("Рисунки\\карта.gif"), "GIF89a-map", "image/gif", "карта.htm"},
        {"a jpeg", m_folder + "img\\photo.jpg", "\xFF\xD8\xFF\xE0-photo", "image/jpeg", "photo.htm"},
    };
    // The jpeg is added only here, while the fixture holds the other two pictures. The cases array
    // refers to it only by path.
    m_source.Add(m_folder + "img\\photo.jpg", "\xFF\xD8\xFF\xE0-photo");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            core::TExportFiles files(m_source, m_folder, {}, m_temp, c.path);
            EXPECT_EQ(files.Html(), m_temp / c.html);
            EXPECT_EQ(testutil::ReadBytes(files.Html()), "<html><body><img src=\"data:" + c.mime + ";base64," +
                                                             core::Base64(c.bytes) + "\"></body></html>\r\n");
        }
        // Each case's object is gone by now, so temp must be empty before the next case starts.
        EXPECT_TRUE(fs::is_empty(m_temp));
    }
    // A missing picture throws EFOpenError from the constructor and leaves nothing in temp.
    EXPECT_THROW(core::TExportFiles(m_source, m_folder, {}, m_temp, m_folder + "img\\none.jpg"), core::EFOpenError);
    EXPECT_TRUE(fs::is_empty(m_temp));
}

// "Works\\.." and "Works\\" give no usable file name, and none.htm is not in the source; each
// throws EFOpenError without writing anything.
TEST_F(CopyPicturesTest, exportFiles_badDocumentName_orMissingDocument_throwAndLeaveNothing) {
    for (const char *name : {"Works\\..", "Works\\", "none.htm"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(core::TExportFiles(m_source, m_folder, {}, m_temp, name), core::EFOpenError);
    }
    EXPECT_TRUE(fs::is_empty(m_temp));
}

} // namespace
