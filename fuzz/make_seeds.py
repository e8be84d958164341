#!/usr/bin/env python3
"""Starting inputs for the fuzz targets: the sample collection's files as each target reads them,
taken from its archive with `quill cat`, and small inputs made here for the corners the sample
lacks. Inputs of several files join them with the separator of fuzz/fuzz_util.h.

Usage: make_seeds.py QUILL ARCHIVE OUT_DIR   (writes OUT_DIR/<target>/<name>)
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SEP = b"\x00\x01"
MAX_LEN = 65536  # the fuzzers' -max_len


def w(text):
    return text.encode("cp1251")


def main():
    quill, archive, out = sys.argv[1:4]

    def member(path):
        return subprocess.run([quill, "cat", archive, path], check=True, capture_output=True).stdout

    def seed(target, name, data):
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data[:MAX_LEN])

    def lines_within(data, limit):
        """The first whole CR LF lines of data that fit in limit bytes."""
        if len(data) <= limit:
            return data
        return data[: data.rfind(b"\r\n", 0, limit) + 2]

    texts = ["Works\\hist01.htm", "Works\\lit03.htm", "Works\\ogl_hum.htm", "Works\\phys01.htm"]
    pages = {t: member(t) for t in texts}
    links = {t: member(t) for t in ["Works\\hist01.txt", "Works\\eco01.txt", "Works\\phys01.txt"]}
    lists = {t: member(t) for t in ["Works\\tree1.lst", "Works\\tree2.lst", "Works\\tree3.lst", "Works\\pictures.lst"]}
    keywords = member("Works\\XX_keywords.idx")
    files = member("Works\\XX_files.idx")

    # --- archive: small archives packed by quill, also with their directory stored as is ---
    with tempfile.TemporaryDirectory() as tmp:
        trees = {
            "tree": {"rr.txt": b"list\r\n", "HtmlStart/About/index.htm": b"\n".join(b"%d" % i for i in range(1, 401)),
                     w("Работы/a.txt"): b"x", w("Работы/Пустая/.keep"): b""},
            "one": {"A": b"abc"},
            "sample": {"rr.txt": member("rr.txt"), "struct.txt": member("struct.txt"),
                       "Works/tree1.lst": lists["Works\\tree1.lst"], "Works/hist01.htm": pages["Works\\hist01.htm"],
                       "Cursors/comment.ani": member("Cursors\\comment.ani")},
        }
        for name, content in trees.items():
            root = os.path.join(tmp, name)
            for rel, data in content.items():
                rel = rel.decode("cp1251") if isinstance(rel, bytes) else rel
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                if not path.endswith(".keep"):
                    with open(path, "wb") as f:
                        f.write(data)
            packed = os.path.join(tmp, name + ".dat")
            subprocess.run([quill, "pack", root, packed], check=True, capture_output=True)
            data = open(packed, "rb").read()
            seed("fuzz_archive", name + ".dat", data)
            p = struct.unpack_from("<I", data, 4)[0] ^ 0x2B9D4F17
            d = zlib.decompress(data[8 : 8 + p]) if p and data[8] == 0x78 else data[8 : 8 + p]
            seed("fuzz_archive", name + "-stored.dat",
                 struct.pack("<II", 0x51A7E3C5, len(d) ^ 0x2B9D4F17) + d + data[8 + p :])

    # --- layout ---
    seed("fuzz_layout", "struct.txt", member("struct.txt"))
    seed("fuzz_layout", "keys-out-of-order.txt",
         b"*btn\r\ncaption=x;idnf=mainbtn;\r\nwboundtogether=[0;0;\r\n100;20]\r\n*workpath=C:\\a\\;\r\n"
         b"*popup idnf=textpopup; caption=[a;b\r\nc]; action=[x;;y]; shortcut=[]\r\n*tree idnf=htmltree; color=007,8,9")

    # --- displayed text: a first byte of options, then a page ---
    for i, (name, page) in enumerate(pages.items()):
        seed("fuzz_displayed_text", name.split("\\")[1], bytes([(0x00, 0x45, 0x0C, 0x02)[i]]) + page)
    seed("fuzz_displayed_text", "p1", b"\x00<html><head><title>T &amp; t</title><style>p{}</style></head>"
         b"<body><p>a <b>b</b>  c<br>d</p>")
    seed("fuzz_displayed_text", "p2", b"\x45<table><caption>x</caption><tr><td rowspan=2>a<td colspan=2>b</tr>"
         b"<tr><td>c</table>e")
    seed("fuzz_displayed_text", "p3", b"\x0c<ul><li>a<li>b</ul>c<div>d</div>e<pre>\r\n f\tg\n</pre>"
         b"<nobr>h i</nobr>&#1071;&foo;")
    seed("fuzz_displayed_text", "p4", b'\x02<link type="text/css" href="s.css"><td>x<img src=a title=t>y<!-- z -->w')

    # --- comments in memory: a first byte of anchor records, the anchors, then a page ---
    small = w("<html><body><p>Первый абзац &laquo;мира&raquo;.</p><p>Второй <b>абзац</b>.</p></body></html>")
    seed("fuzz_annotations", "page",
         bytes([2]) + struct.pack("<iii", 15, 1, 38) + struct.pack("<iii", 80, 2, 38) + small)
    page = pages["Works\\hist01.htm"]
    seed("fuzz_annotations", "hist01",
         bytes([3]) + b"".join(struct.pack("<iii", p, n, 40) for n, p in enumerate((400, 900, 1500), 1)) + page)
    seed("fuzz_annotations", "comments",
         w("3\r\n%%%%%\r\n0\r\n%%%%%\r\n1\r\nтекст\r\n%%%%%%\r\n%%%%%\r\n2\r\n"))

    # --- collection list ---
    seed("fuzz_collection_list", "rr.txt", member("rr.txt"))
    seed("fuzz_collection_list", "short", b"Reg\tWorks\tXX\tTitle\tmore\r\n\r\n\r\n")
    seed("fuzz_collection_list", "no-tabs", b"Reg\tWorks\tXX\tNo tab behind the title\nReg2\tW2\tXX\nx\ny")
    seed("fuzz_collection_list", "escaping", b"R\t..\\..\\outside\tXX\tT\t\r\nR\t\\abs\tXX\tT\t\r\n\r\n\r\n")

    # --- contents lists: a first byte of options, then a list ---
    for i, (name, data) in enumerate(lists.items()):
        seed("fuzz_contents_list", name.split("\\")[1], bytes([(0x00, 0x07, 0x1A, 0x03)[i]]) + data)
    seed("fuzz_contents_list", "depths", b"\x01A;a\n\tB;b\n\t\tC;c\n\tD;d\nE;e\n\t\tF;f\r\n\t\t\tG;g\r\n\t\t\tH;h")
    seed("fuzz_contents_list", "paths", w("\x02  Works\\a.htm=350  ; Глава; вторая \r\nno semicolon\r\n\r\n;\r\n"))

    # --- index search: options, keyword index, file index, query ---
    head = lines_within(keywords, 40000)
    for opts, query in ((0x00, "реформ право"), (0x01, "право собственности"), (0x02, "инфляция"),
                        (0x0C, "ГОРОД мир"), (0x35, "реформы петра")):
        seed("fuzz_index_search", "sample-%02x" % opts, bytes([opts]) + head + SEP + files + SEP + w(query))
    small_kw = w("город\t:1:2\r\nпригород\t:2\r\nмир\t:3:\r\nтруд :1\r\nбез номеров\r\n:5\r\nслово\n\t:4\r\n")
    small_files = w("a.htm#:#Первый\r\nb.htm#:#\r\nc.htm\r\n\r\nd.htm#:#Четвёртый#:#лишнее")
    for opts, query in ((0x00, "гор мир"), (0x01, "город труд"), (0x06, "ГОРОД"), (0x08, "слово"), (0x10, "и на")):
        seed("fuzz_index_search", "small-%02x" % opts, bytes([opts]) + small_kw + SEP + small_files + SEP + w(query))

    # --- link files ---
    for name, data in links.items():
        seed("fuzz_link_file", name.split("\\")[1], data)
    seed("fuzz_link_file", "odd-lines", b"1;2;a;b\r\n3;only\r\nno semicolon\r\n;;\r\n-5;x;y\n99999999999;1;z")

    # --- comment files: number, anchors, comment file, text, typed comment, text path ---
    anchors = b"".join(struct.pack("<iii", p, n, 40) for n, p in enumerate((400, 900, 1500), 1))
    comments = w("3\r\n%%%%%\r\n0\r\n%%%%%\r\n1\r\nПервый\r\nкомментарий\r\n%%%%%\r\n2\r\n%%%%%%\r\n"
                 "%%%%%\r\n3\r\nтретий\r\n%%%%%")
    for first, name in ((0x01, "hist01"), (0xF2, "hist01-written")):
        seed("fuzz_comment_files", name, bytes([first]) + anchors + SEP + comments + SEP + page + SEP +
             w("Новый\r\n%%%%%\r\nкомментарий") + SEP + b"Works\\hist01.htm=350")
    seed("fuzz_comment_files", "damaged", b"\xF3" + anchors[:30] + SEP + b"x\r\n%%%%%\r\n2" + SEP + small + SEP +
         b"" + SEP + b"..\\con.a.htm")

    # --- cursors ---
    for name in ("comment.ani", "marker.ani"):
        seed("fuzz_ani_cursor", name, member("Cursors\\" + name))
    seed("fuzz_ani_cursor", "mainicon.ico", member("MAINICON.ico"))

    # --- index builder: two texts ---
    seed("fuzz_html_index", "hist01-lit03", pages["Works\\hist01.htm"] + SEP + pages["Works\\lit03.htm"])
    seed("fuzz_html_index", "entities", w("<title> a&amp;b #:# &#1071;\r\n</title><p>слово&nbsp;слово &hellip;"
                                          "<script>скрыто</script><!-- нет -->да<p>СЛОВО</p>") + SEP + b"<p>x")

    # --- source reader, source map and hints: a first byte of options, then a page ---
    for i, (name, page_bytes) in enumerate(pages.items()):
        seed("fuzz_html_source", name.split("\\")[1], bytes([i]) + page_bytes)
    seed("fuzz_html_source", "utf8", b"\x00\xef\xbb\xbf<p>" + "Слово и ещё слово. Второе.".encode() + b"</p>")
    seed("fuzz_html_source", "marks", b"\x03" + w('<p>мир<img alt="Комментарий$1$" src="comment.gif"/ >ом &lt; '
                                                    '&amp;b<br>c<table><tr><td>d<td>e</table></p>'))

    # --- export: a text, then its link file ---
    for name in ("Works\\hist01.htm", "Works\\phys01.htm"):
        seed("fuzz_export_html", name.split("\\")[1], pages[name] + SEP + links[name[:-3] + "txt"])
    seed("fuzz_export_html", "references",
         b'<meta charset=windows-1251><META content="text/html; CHARSET=Windows-1252">\r\n'
         b'<img src="img/a.gif"><IMG SRC=old/img/b.gif alt=x><img src=\'../x.gif\'><img src="C:/x.gif">'
         b'<img src="data:image/gif;base64,R0lG"><img src=><img alt="no src"><!-- <img src=c.gif> -->\n'
         b'<a href="hist02.htm">a</a><a href="#top" name=t>b</a><a HREF=http://x href=y>c</a><a href>d</a>'
         b'</body>' + SEP + b"1;2;note\n3;4;more\n")

    # --- stored values: kind, then up to fifteen values ---
    seed("fuzz_stored_values", "favorites", b"\x00" + SEP.join([
        w("idnf=0;section=0;title=Реформы Петра I;filename=hist01.htm=350"),
        w("idnf=0;section=2;title=Закон сохранения энергии;filename=phys01.htm=0"),
        b"", w("idnf=x;section=;title=a;b;filename=c.htm"), b"idnf=0;section=1;title=t;filename=",
        w("idnf=0;section=1;title=" + "Д" * 75 + ";filename=lit01.htm=10")]))
    seed("fuzz_stored_values", "history", b"\x01" + SEP.join([
        w(";section=1;title=Инфляция;filename=eco01.htm"), b";section=-1000;title=;filename=x.htm",
        b";section=1;title=filename=a;filename=b.htm"]))
    seed("fuzz_stored_values", "tree-font", b"\x02" + SEP.join([
        b"Times New Roman", struct.pack("<i", 0x00FF00), struct.pack("<i", 12), w("Жирный курсив Подчеркнутый"),
        struct.pack("<i", 0x800000), struct.pack("<i", 0xFFFFFF), b"\x01", struct.pack("<i", 32896), b"\x00"]))


if __name__ == "__main__":
    main()
