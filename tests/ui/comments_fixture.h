#pragma once
// A small collection for the comment tests: a text window layout, texts with pictures, a contents
// page, the comment picture and a work folder of the test's own; and helpers that click into the
// text as the reader does.
#include "collection_fixture.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/annotation_names.h"
#include "core/annotations/comment_file.h"

#include "platform/html_viewer.h"

#include "ui/annotations/comment_form.h"
#include "ui/annotations/edit_html.h"
#include "ui/main/form_main.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>

#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace commentfx {

#ifndef _WIN32
// While it lives, every write of this process beyond `bytes` into a file fails as on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_signal)(int) = SIG_DFL;
};
#endif

using testfx::W;

inline std::string PictureBytes(int w, int h, const char *format = "PNG", QColor color = QColor(230, 160, 40)) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// Types text into a widget key by key (QTest::keyClicks takes Latin letters only).
inline void Type(QWidget *widget, const QString &text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

inline std::string Page(const std::string &title, const std::string &body) {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

inline const char *kLayout =
    "*panel idnf=mainpanelbtn; wboundtogether=[0;0;900;60] aligntogether=top;\r\n"
    "*tree idnf=htmltree; width=200; selectcolor=1,2,3; selectcolortext=4,5,6; fnlist=t1.lst; number=1;\r\n"
    "*panel idnf=treepanelbtn; wboundtogether=[0;0;900;30] aligntogether=top;\r\n"
    "*panel idnf=treepaneltree; wboundtogether=[0;0;900;500] aligntogether=client;\r\n"
    "*splitter idnf=htmlsplitter; color=200,200,200; minsize=50;\r\n"
    "*panel idnf=textpanelbtn; wboundtogether=[0;0;0;0] aligntogether=none;\r\n"
    "*btn idnf=textbtn; wboundtogether=[490;10;30;30] caption=; hint=Comm; gfnglyph=; wfnglyph=; "
    "action=insertcomment;\r\n"
    "*btn idnf=textbtn; wboundtogether=[520;10;30;30] caption=; hint=Colour; gfnglyph=; wfnglyph=; "
    "action=setcolortext;\r\n"
    "*btn idnf=textbtn; wboundtogether=[550;10;30;30] caption=; hint=Back; gfnglyph=; wfnglyph=; "
    "action=setcolorfon;\r\n"
    "*edit idnf=textedit; wboundtogether=[700;15;36;22] hint=Size; value=12;\r\n"
    "*spin idnf=textspin; wboundtogether=[736;15;17;22] hint=More; value=12;\r\n"
    "*html idnf=texthtml; left=4; top=4; right=4; bottom=4;\r\n"
    "*popup idnf=textpopup;\r\n"
    "caption=[Copy;Delete comment;All comments]\r\n"
    "action=[copytext;delcomment;showcomments]\r\n"
    "shortcut=[Ctrl+C;;Ctrl+K]\r\n";

// Texts: alpha (three paragraphs, a picture in the third), beta (links to alpha), the contents
// page, and a long text for scrolling.
inline std::string Alpha() {
    return Page(W("Альфа"), W("<p>Первый абзац текста: мир и труд.</p>"
                              "<p>Второй абзац, где мир мир встречается дважды.</p>"
                              "<p>Третий <img src=\"img/p.png\" alt=\"map\"> абзац с рисунком.</p>"));
}

inline std::string LongText() {
    std::string body;
    for (int i = 0; i < 150; ++i)
        body += "<p>" + W("Строка длинного текста номер ") + std::to_string(i) + ".</p>";
    return Page(W("Длинный"), body);
}

struct CommentRun {
    testfx::Fixture f;
    testfx::ReaderRun r;
    ui::TFormMain *w = nullptr;
    // The answers the comment window gives, in order; nullopt is Cancel. Empty: Cancel.
    std::deque<std::optional<std::vector<std::string>>> answers;
    std::vector<std::pair<int, std::vector<std::string>>> asked; // number, lines shown

    std::filesystem::path Work() const { return platform::FsPath(f.dir.path()) / "work"; }

    // The collection with extra files; the layout names the work folder (workAt when given).
    ui::TFormMain *Start(std::vector<std::pair<std::string, std::string>> extra = {},
                         const std::filesystem::path &workAt = {}) {
        const std::filesystem::path work = workAt.empty() ? Work() : workAt;
        f.layout = "*workpath=" + platform::PathToCp1251(platform::QtPath(work)) + "/;\r\n" + kLayout;
        std::vector<std::pair<std::string, std::string>> files = {
            {"Works\\t1.lst", W("Works\\ogl_one.htm;Оглавление\r\nWorks\\alpha.htm;Альфа\r\n"
                                "Works\\beta.htm;Бета\r\nWorks\\long.htm;Длинный текст\r\n")},
            {"Works\\ogl_one.htm", Page("Contents", "<p>Works: <a href=\"alpha.htm\">Alpha link</a></p>")},
            {"Works\\alpha.htm", Alpha()},
            {"Works\\beta.htm",
             Page(W("Бета"), W("<p>Бета ведёт к <a href=\"alpha.htm\">альфе</a>. Ещё слова беты.</p>"))},
            {"Works\\long.htm", LongText()},
            {"Works\\comment.gif", PictureBytes(14, 14)},
            {"Works\\img\\p.png", PictureBytes(60, 30, "PNG", QColor(90, 140, 200))},
        };
        for (auto &e : extra)
            files.push_back(std::move(e));
        f.Write(files);
        ShownMessages().clear();
        EXPECT_EQ(r.Start(f), ui::TStartup::TStatus::Running) << r.startup->Error().toStdString();
        w = r.startup->MainWindow();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    ui::TTextControl *Window() { return w->TextWindows()->ActiveWindow(); }
    platform::THtmlViewer *V() { return Window()->HtmlText()->Viewer(); }
    ui::TEditHTML *Editor() {
        ui::TEditHTML *e = Window()->Annotations();
        e->SetCommentAsker([this](int number, const std::vector<std::string> &lines) {
            asked.push_back({number, lines});
            if (answers.empty())
                return std::optional<std::vector<std::string>>();
            auto a = answers.front();
            answers.pop_front();
            return a;
        });
        return e;
    }
    void Open(const std::string &path) {
        w->TextWindows()->OpenText(path);
        Editor();
    }

    std::string Base(const std::string &path) { return Editor()->Group().Names().BaseOf(path); }
    std::vector<core::TCommentAnchor> AnchorsOnDisk(const std::string &path) {
        return core::ReadAnchorFile(core::AnchorFilePath(Work(), Base(path))).Anchors;
    }
    bool AnchorFileExists(const std::string &path) {
        return std::filesystem::exists(core::AnchorFilePath(Work(), Base(path)));
    }
    std::vector<std::string> CommentLines(const std::string &path) {
        return core::ReadCommentFile(core::CommentFilePath(Work(), Base(path))).File.Lines();
    }

    // Document position of the first displayed occurrence of text (UTF-8).
    int PositionOf(const char *utf8, int from = 0) {
        return V()->document()->find(QString::fromUtf8(utf8), from).selectionStart();
    }
    // Viewport point just inside the left edge of the character at pos: a click there puts the
    // caret right before it.
    QPoint LeftOf(int pos) {
        QTextCursor c(V()->document());
        c.setPosition(pos);
        const QRect r = V()->cursorRect(c);
        return {r.left() + 1, r.center().y()};
    }
    // Middle of the character (or picture) at pos.
    QPoint MiddleOf(int pos) {
        QTextCursor a(V()->document());
        a.setPosition(pos);
        QTextCursor b(V()->document());
        b.setPosition(pos + 1);
        return {(V()->cursorRect(a).left() + V()->cursorRect(b).left()) / 2, V()->cursorRect(a).center().y()};
    }
    void Click(const QPoint &p) { QTest::mouseClick(V()->viewport(), Qt::LeftButton, {}, p); }
    // "insertcomment", then a click right before the character at pos.
    void InsertAt(int pos, std::optional<std::vector<std::string>> answer) {
        answers.push_back(std::move(answer));
        Editor()->CommentButton()->click();
        Click(LeftOf(pos));
    }
    // The picture positions of the comment marks, in document order.
    std::vector<int> MarkPositions() {
        std::vector<int> out;
        QTextDocument *doc = V()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat() && it.fragment()
                                                                      .charFormat()
                                                                      .property(QTextFormat::ImageAltText)
                                                                      .toString()
                                                                      .startsWith(QStringLiteral("Комментарий$")))
                    out.push_back(it.fragment().position());
        return out;
    }
    // A right click on the picture at pos, then the popup's "delcomment" entry.
    void DeleteThroughPopup(int pos) {
        const QPoint at = MiddleOf(pos);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, V()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(V()->viewport(), &e);
        Window()->HtmlText()->PopupMenu()->hide();
        ASSERT_TRUE(Editor()->DeleteCommentItem()->isVisible());
        Editor()->DeleteCommentItem()->trigger();
    }
};

} // namespace commentfx
