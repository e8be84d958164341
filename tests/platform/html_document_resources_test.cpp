// Pictures and style sheets are read once for the page shown: a document asks for them again at
// every layout and paint, and a text window lays out and paints a page several times.
#include "html_viewer_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

#include <filesystem>

namespace {

using viewertest::PictureBytes;
using viewertest::ViewerFixture;

QSize FirstImageSize(platform::THtmlViewer &v) {
    for (QTextBlock b = v.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QVariant image = v.document()->resource(QTextDocument::ImageResource,
                                                              QUrl(it.fragment().charFormat().toImageFormat().name()));
                return image.value<QImage>().size();
            }
    return {};
}

TEST_F(ViewerFixture, Resources_areReadOncePerPage_andAnewForTheNextLoad) {
    OpenFixture();
    WriteDisk("Works/p.htm", "<html><body><p>x <img src=\"img/pic.png\"></p></body></html>");
    WriteDisk("Works/img/pic.png", PictureBytes(30, 20, "PNG"));
    ASSERT_TRUE(V().LoadFile(P("Works\\p.htm")));
    EXPECT_EQ(FirstImageSize(V()), QSize(30, 20));

    // The picture file changes: the page shown keeps what it read, through layouts, paints and a
    // render of its own source.
    WriteDisk("Works/img/pic.png", PictureBytes(50, 40, "PNG"));
    V().SetDefFontSize(20);
    V().EnsureLayout();
    V().viewport()->repaint();
    V().LoadFromString(V().Source());
    V().EnsureLayout();
    EXPECT_EQ(FirstImageSize(V()), QSize(30, 20));

    // Loading a page reads its pictures anew.
    ASSERT_TRUE(V().LoadFile(P("Works\\p.htm")));
    EXPECT_EQ(FirstImageSize(V()), QSize(50, 40));
    EXPECT_EQ(V().LastPictureSize(), QSize(50, 40));
    std::filesystem::remove(std::filesystem::path(m_folder) / "Works" / "img" / "pic.png");
    V().Clear();
    ASSERT_TRUE(V().LoadFile(P("Works\\p.htm")));
    EXPECT_TRUE(FirstImageSize(V()).isEmpty()) << "a picture gone from the disk is not made up";
}

} // namespace
