/*
 * Tests the reader that turns layout script lines into records. A line holding a '*' marker opens
 * a section, and the idnf= word on it chooses the record's kind. Each kind then waits for its keys
 * in a fixed order, scanning on across lines and even across later marker lines until the awaited
 * key turns up. The Read helper runs core::ReadLayoutLines with a folder prefix and returns only
 * the filled array; other tests call the reader directly to check the work path it returns.
 * Separate tests check the word tables KindOfWord and AlignOfWord and how WorkFolderFor maps drive
 * paths.
 */
#include "core/collection/collection.h"
#include "core/layout/layout_fields.h"
#include "core/layout/read_struct.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::RData;
using core::TDynamicDataArray;
using Lines = std::vector<std::string>;

// Packs red into the low byte, green into the next and blue into the third, so Rgb(0, 0, 128) is
// 0x800000; the colour expectations below are built this way.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

class ReadLayoutLines : public ::testing::Test {
protected:
    // The second argument is the prefix that the reader puts before fnlist= values, as
    // tree.ListFile shows below. Glyph and image files are not prefixed, and the returned work
    // path is dropped here.
    static TDynamicDataArray Read(const Lines &lines) {
        TDynamicDataArray records;
        core::ReadLayoutLines(lines, "Essays\\", records);
        return records;
    }
};

// All of a button's keys may share its marker line. The ']' ends the bounds list, so caption= is
// still found although no ';' follows the list.
TEST_F(ReadLayoutLines, btnOnTheMarkerLine_readsEveryKey) {
    const auto records = Read({"*btn idnf=MainBtn; wboundtogether=[10;20;90;25] caption=Go; hint=Start it; "
                               "gfnglyph=img\\go.bmp; wfnglyph=img\\go2.bmp; action=showtext"});
    ASSERT_EQ(records.size(), 1u);
    const RData &r = records[0];
    // The kind word MainBtn matches mainbtn with case ignored.
    EXPECT_EQ(r.Kind, core::kKindMainBtn);
    EXPECT_EQ(r.Bounds, (core::TLayoutBounds{10, 20, 90, 25}));
    EXPECT_EQ(r.Caption, "Go");
    EXPECT_EQ(r.Hint, "Start it");
    EXPECT_EQ(r.GlyphFile, "img\\go.bmp");
    EXPECT_EQ(r.GlyphFile2, "img\\go2.bmp");
    EXPECT_EQ(r.Action, "showtext");
}

// One section of each kind. Each record is compared whole against a default RData with only the
// expected fields set, so a field written by the wrong section would fail the test.
TEST_F(ReadLayoutLines, everySection_fillsItsFields) {
    const auto records = Read({
        "*window idnf=mainwin; caption=Main",
        "pointwhtogether=[800;600;5]",
        "*tree idnf=htmltree; width=250; selectcolor=0,0,128; selectcolortext=255,255,255;",
        "fnlist=contents.lst; number=2",
        "*panel idnf=treepanelbtn; wboundtogether=[0;0;200;40]; aligntogether=Top",
        "*speedbtn idnf=treespeedbtn; wboundtogether=[1;2;3;4]; group=5; checked=ON; caption=S; hint=SH;",
        "gfnglyph=a.bmp; wfnglyph=b.bmp; action=expand",
        "*radiobtn idnf=treeradiobtn; boundtogether=[5;6;7;8]; group=1; checked=off; caption=R; hint=RH; "
        "action=section1",
        "*html idnf=texthtml; left=5; top=6; right=7; bottom=8",
        "*popup idnf=textpopup",
        "caption=[Copy;Find]",
        "action=[copy;find]",
        "shortcut=[Ctrl+C;Ctrl+F]",
        "*splitter idnf=htmlsplitter; color=10,20,30; minsize=50",
        "*combobox idnf=imgcombobox; wboundtogether=[1;1;100;20]",
        "caption=[One;Two]",
        "action=[one;two]",
        "*abtn idnf=abtnstart; pointtogether=[30;40]",
        "fnimgs=[s1.bmp;s2.bmp;s3.bmp]; action=start",
        "*edit idnf=textedit; wboundtogether=[2;3;60;20]; hint=Page; value=1",
        "*spin idnf=textspin; wboundtogether=[62;3;15;20]; hint=Up; value=7",
    });
    // Twelve marker lines give twelve records, one per section in input order.
    ASSERT_EQ(records.size(), 12u);

    RData window;
    window.Kind = core::kKindMainWin;
    window.Caption = "Main";
    // pointwhtogether keeps only its first two items, so the 5 on that line is dropped.
    window.Point = {800, 600};
    EXPECT_EQ(records[0], window);

    RData tree;
    tree.Kind = core::kKindHtmlTree;
    tree.Width = 250;
    tree.SelectColor = Rgb(0, 0, 128);
    tree.SelectTextColor = Rgb(255, 255, 255);
    // Only the list file gets the "Essays\\" prefix given to Read.
    tree.ListFile = "Essays\\contents.lst";
    tree.Number = 2;
    EXPECT_EQ(records[1], tree);

    RData panel;
    panel.Kind = core::kKindTreePanelBtn;
    panel.Bounds = {0, 0, 200, 40};
    panel.Align = core::kAlignTop;
    EXPECT_EQ(records[2], panel);

    RData speed;
    speed.Kind = core::kKindTreeSpeedBtn;
    speed.Bounds = {1, 2, 3, 4};
    speed.Group = 5;
    // checked=ON reads as true; the radio button's checked=off below leaves Checked at its default
    // false.
    speed.Checked = true;
    speed.Caption = "S";
    speed.Hint = "SH";
    speed.GlyphFile = "a.bmp";
    speed.GlyphFile2 = "b.bmp";
    speed.Action = "expand";
    EXPECT_EQ(records[3], speed);

    RData radio;
    radio.Kind = core::kKindTreeRadioBtn;
    // The radio button takes its rectangle from boundtogether=, without the leading w.
    radio.Bounds = {5, 6, 7, 8};
    radio.Group = 1;
    radio.Caption = "R";
    radio.Hint = "RH";
    radio.Action = "section1";
    EXPECT_EQ(records[4], radio);

    RData html;
    html.Kind = core::kKindTextHtml;
    // left, top, right and bottom fill Margins in that order.
    html.Margins = {5, 6, 7, 8};
    EXPECT_EQ(records[5], html);

    RData popup;
    popup.Kind = core::kKindTextPopup;
    // The popup's three lists are kept as separate parallel arrays.
    popup.Captions = {"Copy", "Find"};
    popup.Actions = {"copy", "find"};
    popup.ShortCuts = {"Ctrl+C", "Ctrl+F"};
    EXPECT_EQ(records[6], popup);

    RData splitter;
    splitter.Kind = core::kKindHtmlSplitter;
    splitter.Color = Rgb(10, 20, 30);
    splitter.MinSize = 50;
    EXPECT_EQ(records[7], splitter);

    RData combo;
    combo.Kind = core::kKindImgComboBox;
    combo.Bounds = {1, 1, 100, 20};
    combo.Captions = {"One", "Two"};
    combo.Actions = {"one", "two"};
    EXPECT_EQ(records[8], combo);

    RData abtn;
    abtn.Kind = core::kKindABtnStart;
    abtn.Point = {30, 40};
    // fnimgs= gives a list of image files; the abtn takes its position as a two-item point, not a
    // rectangle.
    abtn.ImageFiles = {"s1.bmp", "s2.bmp", "s3.bmp"};
    abtn.Action = "start";
    EXPECT_EQ(records[9], abtn);

    RData edit;
    edit.Kind = core::kKindTextEdit;
    edit.Bounds = {2, 3, 60, 20};
    edit.Hint = "Page";
    // Edit and spin values are kept as text, so "1" is compared as a string.
    edit.Value = "1";
    EXPECT_EQ(records[10], edit);

    RData spin;
    spin.Kind = core::kKindTextSpin;
    spin.Bounds = {62, 3, 15, 20};
    spin.Hint = "Up";
    spin.Value = "7";
    EXPECT_EQ(records[11], spin);
}

// Kind words match whole words with case ignored, so mainbutton and an empty word give -1. Checked
// is true only for the word on, in any case, with blanks around it dropped; yes and one both read
// false.
TEST_F(ReadLayoutLines, kindAndSwitchAndAlignmentWords_ignoreCase) {
    struct Case {
        const char *name;
        Lines lines;
        int32_t kind;
        bool checked;
    } const cases[] = {
        {"idnf=MainBtn; is mainbtn", {"*speedbtn idnf=MainBtn; wboundtogether=[] group=1 checked=on"}, 3, true},
        {"idnf=mainbutton is unknown", {"*speedbtn idnf=mainbutton wboundtogether=[] group=1 checked=ON"}, -1, true},
        {"imgsplitter is 67", {"*speedbtn idnf=IMGSPLITTER; wboundtogether=[] group=1 checked=On;"}, 67, true},
        {"checked=yes is false", {"*speedbtn idnf=treespeedbtn; wboundtogether=[] group=1 checked=yes"}, 11, false},
        {"checked=one is false", {"*speedbtn idnf=treespeedbtn; wboundtogether=[] group=1 checked=one"}, 11, false},
        {"an empty kind word is unknown", {"*speedbtn idnf=; wboundtogether=[] group=1 checked=  on  ;"}, -1, true},
    };
    // SCOPED_TRACE labels any failure with the case name, so a failing row can be found.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = Read(c.lines);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Kind, c.kind);
        EXPECT_EQ(records[0].Checked, c.checked);
    }
}

// The three numbers may be split by commas or by semicolons. "007,8,9" reading as Rgb(7, 7, 8) and
// a word reading as 0 are fixed here as the reader's current results.
TEST_F(ReadLayoutLines, colours_readThreeNumbersWithOneSeparator) {
    struct Case {
        const char *text;
        uint32_t expected;
    } const cases[] = {
        {"color=255,0,0", Rgb(255, 0, 0)},
        {"color=255;0;0", Rgb(255, 0, 0)},
        {"color=007,8,9", Rgb(7, 7, 8)},
        {"color=black", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // minsize= after the colour checks that the scan goes on to the splitter's next key.
        const auto records = Read({"*splitter idnf=htmlsplitter", c.text, "minsize=3"});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Color, c.expected);
        EXPECT_EQ(records[0].MinSize, 3);
    }
}

// A line end ends the current item. A break after "0" closes that item, so four numbers are still
// read. A break after ';' adds an empty item that reads 0, which moves 100 into the fourth place
// and drops 20. Items that do not convert read 0, missing items stay 0, blanks are trimmed, and
// with no '[' on the key's line the rectangle stays all zero.
TEST_F(ReadLayoutLines, rectangleOverTwoLines_lineEndEndsTheItem) {
    struct Case {
        const char *name;
        Lines lines;
        core::TLayoutBounds expected;
    } const cases[] = {
        {"line break after a number", {"*panel idnf=mainpanelbtn", "wboundtogether=[0;0", "100;20]"}, {0, 0, 100, 20}},
        {"line break after ';' adds an empty item",
         {"*panel idnf=mainpanelbtn", "wboundtogether=[0;0;", "100;20]"},
         {0, 0, 0, 100}},
        {"items that do not convert read as 0", {"*panel idnf=mainpanelbtn wboundtogether=[a;-3;;x7]"}, {0, -3, 0, 0}},
        {"fewer than four items", {"*panel idnf=mainpanelbtn wboundtogether=[4;5]"}, {4, 5, 0, 0}},
        {"blanks around items", {"*panel idnf=mainpanelbtn wboundtogether=[ 1 ; 2 ;3; 4 ]"}, {1, 2, 3, 4}},
        {"no '[' on the key's line", {"*panel idnf=mainpanelbtn wboundtogether=1;2;3;4"}, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = c.lines;
        // The appended alignment key shows where the scan resumes after each kind of list,
        // including a list that was not read.
        lines.push_back("aligntogether=client");
        const auto records = Read(lines);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Bounds, c.expected);
        EXPECT_EQ(records[0].Align, core::kAlignClient) << "the scan goes on after the list";
    }
}

// The caption list is wrapped in a popup section, and two more lists follow it, so every case also
// checks that the following keys are still found.
TEST_F(ReadLayoutLines, lists_itemsEmptyItemsAndLineEnds) {
    struct Case {
        const char *name;
        Lines captionLines;
        core::TDynamicStringArray expected;
    } const cases[] = {
        {"[] is empty", {"caption=[]"}, {}},
        {"[a;] has one item", {"caption=[a;]"}, {"a"}},
        {"[;a] has an empty item and a", {"caption=[;a]"}, {"", "a"}},
        {"[;] has one empty item", {"caption=[;]"}, {""}},
        {"no '[' gives an empty list", {"caption=a;b"}, {}},
        {"items are trimmed", {"caption=[  Open file ; Close\t]"}, {"Open file", "Close"}},
        {"a list over two lines", {"caption=[a;b", "c]"}, {"a", "b", "c"}},
        {"a line ending after ';' adds an empty item", {"caption=[a;", "b]"}, {"a", "", "b"}},
        {"a line ending right after '['", {"caption=[", "a]"}, {"", "a"}},
        {"an empty line inside a list", {"caption=[a", "", "b]"}, {"a", "", "b"}},
        {"Windows-1251 items",
         {"caption=[\xCA\xEE\xEF\xE8\xF0\xEE\xE2\xE0\xF2\xFC;\xCD\xE0\xE9\xF2\xE8]"},
         {"\xCA\xEE\xEF\xE8\xF0\xEE\xE2\xE0\xF2\xFC", "\xCD\xE0\xE9\xF2\xE8"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The popup waits for caption, action and shortcut in this order.
        Lines lines = {"*popup idnf=textpopup"};
        lines.insert(lines.end(), c.captionLines.begin(), c.captionLines.end());
        lines.push_back("action=[x]");
        lines.push_back("shortcut=[F3]");
        const auto records = Read(lines);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Captions, c.expected);
        EXPECT_EQ(records[0].Actions, core::TDynamicStringArray{"x"});
        EXPECT_EQ(records[0].ShortCuts, core::TDynamicStringArray{"F3"});
    }
}

// The list is read from the first '[' of the line, not from the '[' after its own key. So action=
// and shortcut= on the same line both get the caption list again, and their own items are lost.
TEST_F(ReadLayoutLines, secondListOnOneLine_readsTheFirstBracketOfTheLine) {
    const auto records = Read({"*popup idnf=textpopup caption=[a;b] action=[x;y] shortcut=[F1]"});
    ASSERT_EQ(records.size(), 1u);
    const core::TDynamicStringArray first = {"a", "b"};
    EXPECT_EQ(records[0].Captions, first);
    EXPECT_EQ(records[0].Actions, first);
    EXPECT_EQ(records[0].ShortCuts, first);
}

// When a list ends on a later line, the search for the next key starts where the list ended. So
// action=[x] on that same line is found, and the first case's empty item from the ';' line end
// stays.
TEST_F(ReadLayoutLines, listEndingOnALaterLine_nextKeyIsSearchedFromThere) {
    const auto records = Read({"*popup idnf=textpopup caption=[a;", "b] action=[x]", "shortcut=[F1]"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Captions, (core::TDynamicStringArray{"a", "", "b"}));
    EXPECT_EQ(records[0].Actions, core::TDynamicStringArray{"x"});
    EXPECT_EQ(records[0].ShortCuts, core::TDynamicStringArray{"F1"});
}

// Only the first two items are kept. A key without '=' is still found with case ignored, a missing
// or unconvertible item reads 0, and with no '[' both stay 0.
TEST_F(ReadLayoutLines, points_firstTwoItems) {
    struct Case {
        const char *line;
        core::TLayoutPoint expected;
    } const cases[] = {
        {"pointwhtogether=[800;600]", {800, 600}}, {"POINTWHTOGETHER [640;480;1;2]", {640, 480}},
        {"pointwhtogether=[800]", {800, 0}},       {"pointwhtogether=[x;600]", {0, 600}},
        {"pointwhtogether=800;600", {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const auto records = Read({"*window idnf=mainwin; caption=W", c.line});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Point, c.expected);
    }
}

// Marker, key and kind words match with case ignored, but the caption keeps its case and ends at
// the first ';', so "as" is not part of it.
TEST_F(ReadLayoutLines, textValues_endAtSemicolonAndKeepCase) {
    const auto records = Read({"*Window IDNF=MainWin; CAPTION=Save; as", "pointwhtogether=[1;1]"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, core::kKindMainWin);
    EXPECT_EQ(records[0].Caption, "Save");
}

// A number key takes the first number after it on its line, blanks and trailing letters aside:
// "top= 7px" reads 7, and "right=two" reads the 3 that belongs to bottom=.
TEST_F(ReadLayoutLines, numbers_firstNumberAfterTheKey_orMinus1000) {
    const auto records = Read({"*html idnf=texthtml; left=-5; top= 7px", "right=two; bottom=3"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Margins, (core::TLayoutMargins{-5, 7, 3, 3}))
        << "right= has no number of its own, so it reads the next one on its line";

    // Where no number can be read after the key, the field gets core::kNoNumber. That covers
    // "--5", a key at the end of a line, and a word.
    const auto bad = Read({"*html idnf=texthtml left=--5 top=", "right=", "bottom=x"});
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].Margins,
              (core::TLayoutMargins{core::kNoNumber, core::kNoNumber, core::kNoNumber, core::kNoNumber}));
}

// The button waits for wboundtogether, caption, hint, gfnglyph, wfnglyph and action in turn. The
// early caption and hint, and the action seen while hint is awaited, are passed over, so the later
// values are kept.
TEST_F(ReadLayoutLines, keysBeforeTheAwaitedKey_areIgnored) {
    const auto records = Read({
        "*btn idnf=textbtn",
        "caption=Early; hint=Early hint",
        "wboundtogether=[1;2;3;4]",
        "caption=Late",
        "action=too early",
        "hint=Late hint",
        "gfnglyph=g.bmp",
        "wfnglyph=w.bmp",
        "action=print",
    });
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Caption, "Late");
    EXPECT_EQ(records[0].Hint, "Late hint");
    EXPECT_EQ(records[0].Action, "print");
}

// The tree still waits for selectcolor when the panel's marker comes, so that line is read only
// for tree keys and the panel makes no record. The btn marker after the tree's last key starts a
// new section.
TEST_F(ReadLayoutLines, missingKey_scanPassesOverLaterSections) {
    const auto records = Read({
        "*tree idnf=htmltree; width=100",
        "*panel idnf=mainpanelbtn; wboundtogether=[0;0;5;5]; aligntogether=top",
        "selectcolor=1,2,3",
        "selectcolortext=4,5,6; fnlist=a.lst; number=1",
        "*btn idnf=mainbtn; wboundtogether=[1;1;1;1]; caption=c; hint=h; gfnglyph=g; wfnglyph=w; action=a",
    });
    ASSERT_EQ(records.size(), 2u) << "the panel's marker line is passed over while the tree waits";
    EXPECT_EQ(records[0].Kind, core::kKindHtmlTree);
    EXPECT_EQ(records[0].SelectColor, Rgb(1, 2, 3));
    EXPECT_EQ(records[0].Number, 1);
    EXPECT_EQ(records[1].Kind, core::kKindMainBtn);
}

// The end of input ends a section or a list and keeps what was read so far. Fields not yet reached
// keep their defaults.
TEST_F(ReadLayoutLines, unterminatedSectionOrList_stopsAtTheEndAndKeepsWhatWasRead) {
    {
        SCOPED_TRACE("section without its last keys");
        const auto records = Read({"*tree idnf=htmltree", "width=200", "selectcolor=9,9,9"});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Kind, core::kKindHtmlTree);
        EXPECT_EQ(records[0].Width, 200);
        EXPECT_EQ(records[0].SelectColor, Rgb(9, 9, 9));
        EXPECT_EQ(records[0].ListFile, "");
        EXPECT_EQ(records[0].Number, 0);
    }
    {
        SCOPED_TRACE("list without ']'");
        const auto records = Read({"*popup idnf=textpopup", "caption=[a;b", "c"});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Captions, (core::TDynamicStringArray{"a", "b", "c"}));
        EXPECT_TRUE(records[0].Actions.empty());
    }
    {
        SCOPED_TRACE("rectangle without ']' on the last line");
        const auto records = Read({"*panel idnf=mainpanelbtn wboundtogether=[1;2;"});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Bounds, (core::TLayoutBounds{1, 2, 0, 0}));
    }
    {
        SCOPED_TRACE("marker on the last line");
        const auto records = Read({"*btn idnf=mainbtn; wboundtogether=[1;1;1;1]; caption=c; hint=h; gfnglyph=g; "
                                   "wfnglyph=w; action=a",
                                   "*edit"});
        ASSERT_EQ(records.size(), 2u);
        // A marker with no idnf= and no keys still adds a record, equal to a default RData.
        EXPECT_EQ(records[1], RData{});
    }
}

// Comment and empty lines are passed over. With two markers on one line, the one found first in
// the reader's marker table decides, so the line opens a tree section and *BTN makes no record.
// The caption after the tree's last key lies outside any section and changes nothing.
TEST_F(ReadLayoutLines, markers_firstInTableOrderWins_andLinesWithoutMarkerArePassedOver) {
    const auto records = Read({
        "; comment line",
        "",
        "*BTN*tree idnf=treewin; width=1 selectcolor=0,0,0 selectcolortext=0,0,0 fnlist=x; number=4",
        "caption=outside any section",
    });
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, core::kKindTreeWin);
    EXPECT_EQ(records[0].Number, 4);
}

// speedbtn and abtn both contain "btn", yet each is read as its own section with its own keys.
TEST_F(ReadLayoutLines, speedbtnAndAbtn_areNotTakenForBtn) {
    const auto records = Read({
        "*speedbtn idnf=textspeedbtn; wboundtogether=[1;2;3;4] group=2 checked=on; caption=c; hint=h; "
        "gfnglyph=g; wfnglyph=w; action=a",
        "*abtn idnf=abtnstart; pointtogether=[5;6]",
        "fnimgs=[a.bmp] action=go",
    });
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Kind, core::kKindTextSpeedBtn);
    EXPECT_EQ(records[0].Group, 2);
    EXPECT_TRUE(records[0].Checked);
    EXPECT_EQ(records[0].Action, "a");
    EXPECT_EQ(records[1].Kind, core::kKindABtnStart);
    EXPECT_EQ(records[1].Point, (core::TLayoutPoint{5, 6}));
    EXPECT_EQ(records[1].ImageFiles, core::TDynamicStringArray{"a.bmp"});
    EXPECT_EQ(records[1].Action, "go");
}

// Lines starting *workpath= are read with case ignored, inside sections too, without disturbing
// them. The last such line wins. Its value ends at ';', with trailing blanks dropped and
// backslashes kept; value_or turns a missing path into the empty string.
TEST_F(ReadLayoutLines, workpath_lastLineWinsAndValueIsTakenUnchanged) {
    struct Case {
        const char *name;
        Lines lines;
        std::string expected;
    } const cases[] = {
        {"no *workpath= gives none", {"*edit"}, ""},
        {"one line", {"*WorkPath=D:\\Notes\\Velmora\\"}, "D:\\Notes\\Velmora\\"},
        {"the later of two lines wins",
         {"*workpath=D:\\First\\", "*btn", "*workpath=E:\\Second\\ ; x"},
         "E:\\Second\\"},
        {"inside a section too", {"*edit idnf=textedit", "*workpath=F:\\W\\", "wboundtogether=[1;1;1;1]"}, "F:\\W\\"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TDynamicDataArray records;
        EXPECT_EQ(core::ReadLayoutLines(c.lines, "", records).value_or(""), c.expected);
    }
}

// The reader replaces the array's content: three default records become one, and empty input
// leaves the array empty.
TEST_F(ReadLayoutLines, replacesTheArrayContent) {
    TDynamicDataArray records(3);
    core::ReadLayoutLines({"*edit idnf=textedit"}, "", records);
    ASSERT_EQ(records.size(), 1u);
    core::ReadLayoutLines({}, "", records);
    EXPECT_TRUE(records.empty());
}

// Words 1 to 29 follow the table order, and imgsplitter is 67. Case is ignored, but any other
// difference, such as a trailing blank, gives -1.
TEST(KindOfWord, table_codesAndUnknownWords) {
    struct Case {
        const char *word;
        int32_t code;
    } const cases[] = {
        {"mainwin", 1},       {"mainpanelbtn", 2},
        {"mainbtn", 3},       {"startwin", 4},
        {"abtnstart", 5},     {"treewin", 6},
        {"htmltree", 7},      {"treepaneltree", 8},
        {"treepanelbtn", 9},  {"treebtn", 10},
        {"treespeedbtn", 11}, {"treeradiobtn", 12},
        {"htmlsplitter", 13}, {"textwin", 14},
        {"textpanelbtn", 15}, {"textbtn", 16},
        {"textspeedbtn", 17}, {"textedit", 18},
        {"textspin", 19},     {"texthtml", 20},
        {"textpopup", 21},    {"imgwin", 22},
        {"imgtree", 23},      {"imgpanelbtn", 24},
        {"imgpaneltree", 25}, {"imgbtn", 26},
        {"imgspeedbtn", 27},  {"imgcombobox", 28},
        {"imgpopup", 29},     {"imgsplitter", 67},
        {"ImgSplitter", 67},  {"MAINBTN", 3},
        {"mainbutton", -1},   {"", -1},
        {"mainbtn ", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(core::KindOfWord(c.word), c.code);
    }
}

// The five side words give 1 to 5 with case ignored; any other word, the empty one included, gives
// 0.
TEST(AlignOfWord, table_codesAndOtherWords) {
    struct Case {
        const char *word;
        uint8_t code;
    } const cases[] = {
        {"top", 1}, {"Bottom", 2}, {"LEFT", 3}, {"right", 4}, {"client", 5}, {"none", 0}, {"", 0}, {"centre", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(core::AlignOfWord(c.word), c.code);
    }
}

TEST(WorkFolderFor, drivePathsMoveToTheDataFolder) {
#ifdef _WIN32
    // On Windows WorkFolderFor leaves drive paths alone, so these expectations hold only
    // elsewhere.
    GTEST_SKIP() << "drive paths stay as they are on Windows";
#endif
    // A drive-letter path moves into the data folder under its last folder name, and a bare drive
    // root becomes the data folder. An absolute path stays, and a relative path only gets '/' for
    // '\\'. "C:" without a separator and a digit before ':' are not treated as drives, and an
    // empty path stays empty.
    struct Case {
        const char *path;
        const char *data;
        std::string expected;
    } const cases[] = {
        {"C:\\Program Files\\Velmora\\", "/home/u/.local/share/", "/home/u/.local/share/Velmora"},
        {"C:\\Program Files\\Velmora\\", "/home/u/.local/share", "/home/u/.local/share/Velmora"},
        {"d:/notes/work", "/data/", "/data/work"},
        {"D:\\", "/data/", "/data/"},
        {"/home/u/work/", "/data/", "/home/u/work/"},
        {"work\\notes\\", "/data/", "work/notes/"},
        {"C:", "/data/", "C:"},
        {"1:\\x\\", "/data/", "1:/x/"},
        {"", "/data/", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Both sides go through lexically_normal, so the comparison does not depend on how the
        // paths are spelled.
        EXPECT_EQ(core::WorkFolderFor(c.path, c.data).lexically_normal(),
                  std::filesystem::path(c.expected).lexically_normal());
    }
    EXPECT_EQ(core::WorkFolderFor(core::kDefaultWorkFolder, "/data/"), std::filesystem::path("/data/Velmora"))
        << "the stored default moves to <data>/Velmora";
}

} // namespace
