#!/usr/bin/env python3
"""quill export against the real LibreOffice Writer.

A small collection is built in a temporary folder (quill recode, quill pack): one text with three
notes after a heading line and a last note line without a line feed, three pictures (one in the
collection folder's img, one referenced two folders deep, one with a Cyrillic name) and two
references that must be refused. The text goes to .doc, .rtf and .txt; LibreOffice turns the
results back into text (every Cyrillic word, the notes numbered 1 to 3, no fourth) and the .doc and
.rtf into .odt (three pictures embedded). Links to another text of the collection lose their target
(the temporary folder they would lead into is gone), a link to the web stays, as LibreOffice reads
the .doc and .rtf back into HTML. A picture of the collection goes to a .doc that holds it. Then
quill is killed while its office starts: nothing of it may stay. Exits 77 (skipped) when
LibreOffice is not installed.

usage: test_export.py QUILL BUILD_DIR
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

QUILL = sys.argv[1] if len(sys.argv) > 1 else "quill"
BUILD = sys.argv[2] if len(sys.argv) > 2 else "."
HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "..", "..", "collection", "archive", "Works", "img")
TIMEOUT = 300
results = {"passed": 0, "failed": 0}

TEXT = """<html><head><meta http-equiv="Content-Type" content="text/html; CHARSET=Windows-1251">
<title>Реформы Петра</title></head>
<body>
<h1>Реформы Петра Первого</h1>
<p>Пётр учредил Сенат и Синод, провёл губернскую реформу и ввёл Табель о рангах.</p>
<img src="img/a.gif" alt="Схема">
<p>Северная война закончилась Ништадтским миром.</p>
<IMG SRC="old/pics/b.bmp">
<p>Ёмкий итог: империя, флот, новая столица.</p>
<p>См. <a href="export2.htm">вторую работу о флоте</a>, <a href="Works/export2.htm#part">её главу</a>
и <a href="http://example.org/peter">страницу музея</a>.</p>
<img src="img/карта.gif">
<img src="../secret.gif"><img src="http://127.0.0.1:9/x.gif">
</body>
</html>
"""
NOTES = ("Примечания к работе\r\n"
         "10;20;Первое примечание о Сенате.\r\n"
         "30;40;Второе примечание о Синоде.\r\n"
         "50;60;Третье примечание о губерниях.\r\n"
         "70;80;Четвёртое без перевода строки")
EXPECTED_NOTES = ["1Первое примечание о Сенате.", "2Второе примечание о Синоде.",
                  "3Третье примечание о губерниях."]


def check(name, ok, detail=""):
    if ok:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAIL %s %s" % (name, detail))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def find_office():
    for name in ("soffice", "libreoffice"):
        if shutil.which(name):
            return shutil.which(name)
    for path in ["/usr/lib/libreoffice/program/soffice"] + sorted(
            [os.path.join("/opt", d, "program", "soffice") for d in os.listdir("/opt")
             if d.startswith("libreoffice")] if os.path.isdir("/opt") else [], reverse=True):
        if os.access(path, os.X_OK):
            return path
    return None


def make_collection(root):
    src, stage, program = (os.path.join(root, d) for d in ("src", "stage", "program"))
    # The collection list's last two lines are its trailer.
    write(os.path.join(src, "rr.txt"), "StudWorks\tWorks\tXX\tПроверка экспорта\t\r\n\r\nСписок коллекций\r\n")
    write(os.path.join(src, "struct.txt"), "*workpath=C:\\Program Files\\Velmora\\Export\\;\r\n")
    write(os.path.join(src, "Works", "export1.htm"), TEXT)
    write(os.path.join(src, "Works", "export1.txt"), NOTES)
    write(os.path.join(src, "Works", "export2.htm"), "<html><body><h1 id=part>Флот</h1></body></html>")
    for source, target in (("eco01_infl.gif", "img/a.gif"), ("phys01_pend.bmp", "pics/b.bmp"),
                           ("карта_рек.gif", "img/карта.gif"), ("hist03_veche.gif", "secret.gif")):
        with open(os.path.join(PICTURES, source), "rb") as f:
            write(os.path.join(src, "Works", target), f.read())
    os.makedirs(program)
    for args in (["recode", src, stage], ["pack", stage, os.path.join(program, "XX_bin.dat")]):
        subprocess.run([QUILL] + args, check=True, capture_output=True, timeout=60)
    return program


def export(program, name, out, env):
    p = subprocess.run([QUILL, "export", program, name, out], capture_output=True, timeout=TIMEOUT, env=env)
    return p.returncode, p.stderr.decode("utf-8", "replace")


def office_convert(office, profile, fmt, outdir, files):
    subprocess.run([office, "-env:UserInstallation=file://" + profile, "--headless", "--convert-to", fmt,
                    "--outdir", outdir] + files, capture_output=True, timeout=TIMEOUT)


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8-sig", "replace")


def check_text(name, text):
    visible = re.sub(r"<title>.*?</title>|<[^>]*>", " ", TEXT, flags=re.S)
    words = set(re.findall(r"[А-Яа-яЁё]+", visible))
    missing = sorted(w for w in words if w not in text)
    check(name + ": every Cyrillic word", not missing, "missing %s" % missing[:10])
    positions = [text.find(n) for n in EXPECTED_NOTES]
    check(name + ": notes 1 to 3 in order", all(p >= 0 for p in positions) and positions == sorted(positions),
          "positions %s" % positions)
    check(name + ": the line without a line feed is not used", "Четвёртое" not in text)
    check(name + ": the heading line is no note", "Примечания к работе" not in text)


def check_links(name, html):
    hrefs = re.findall(r'href="([^"]*)"', html, flags=re.I)
    check(name + ": the web link stays", "http://example.org/peter" in hrefs, "%s" % hrefs)
    lost = [h for h in hrefs if "export2" in h or "quillmark-export" in h or h.lower().startswith("file:")]
    check(name + ": no link into the export's temporary folder", not lost, "%s" % lost)
    words = re.sub(r"\s+", " ", re.sub(r"<[^>]+>", "", html))
    check(name + ": the link's words stay", "вторую работу о флоте" in words and "её главу" in words)


def pictures_in(odt):
    with zipfile.ZipFile(odt) as z:
        return sorted(n for n in z.namelist() if n.startswith("Pictures/") and not n.endswith("/"))


def process_table():
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    stat = f.read()
            except OSError:
                continue
            fields = stat[stat.rfind(")") + 2:].split()
            parents[int(entry)] = (int(fields[1]), fields[0])
    return parents


def descendants(pid):
    table = process_table()
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        for child, (parent, _) in table.items():
            if parent == p:
                out.append(child)
                todo.append(child)
    return out


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            stat = f.read()
    except OSError:
        return False
    return stat[stat.rfind(")") + 2:].split()[0] != "Z"


def cmdline(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().replace(b"\0", b" ").decode("utf-8", "replace")
    except OSError:
        return ""


def test_killed_while_the_office_starts(program, tmp, env):
    p = subprocess.Popen([QUILL, "export", program, "export1.htm", os.path.join(tmp, "killed.doc")],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    deadline = time.monotonic() + 120
    tree = []
    while time.monotonic() < deadline and p.poll() is None:
        tree = descendants(p.pid)
        if any("soffice" in cmdline(c) for c in tree):
            break
        time.sleep(0.05)
    if p.poll() is not None:
        check("kill: quill was still running when its office appeared", False, "quill ended first")
        return
    os.kill(p.pid, signal.SIGKILL)
    p.wait()
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and any(alive(c) for c in tree):
        time.sleep(0.1)
    left = [(c, cmdline(c)[:80]) for c in tree if alive(c)]
    check("kill: the helper and the office die with quill", tree and not left, "left %s" % left)


def main():
    office = find_office()
    if not office:
        print("LibreOffice is not installed: skipped")
        return 77
    usage = subprocess.run([QUILL, "--help"], capture_output=True, text=True).stdout
    if " export " not in usage:
        print("quill was built without the Qt layers, so without export: skipped")
        return 77
    tmp = tempfile.mkdtemp(prefix="qm-export-test-")
    try:
        # The kept profile and the temporary folders (a killed run leaves its own) stay in here.
        os.makedirs(os.path.join(tmp, "tmpdir"))
        env = dict(os.environ, XDG_CACHE_HOME=os.path.join(tmp, "cache"), TMPDIR=os.path.join(tmp, "tmpdir"))
        program = make_collection(tmp)
        out = os.path.join(tmp, "out")
        os.makedirs(out)

        # Usage and errors: nothing written, exit 1 (2 for usage).
        code, err = export(program, "none.htm", os.path.join(out, "none.doc"), env)
        check("missing text fails", code == 1 and "none.htm" in err and not os.path.exists(
            os.path.join(out, "none.doc")), "%d %s" % (code, err))
        code, err = export(program, "export1.htm", os.path.join(out, "x.pdf"), env)
        check("unknown format fails", code == 1 and ".doc, .rtf or .txt" in err, "%d %s" % (code, err))
        code, _ = export(program, "export1.htm", os.path.join(out, "no-such-folder", "x.doc"), env)
        check("missing target folder fails", code == 1)

        # Distinct names, so that one run of LibreOffice turns both results into .odt.
        write(os.path.join(out, "from-doc.doc"), b"old")
        names = {"doc": "export1.htm", "rtf": "Works\\export1.htm", "txt": "Works/export1.htm"}
        for ext, name in names.items():
            target = os.path.join(out, "from-%s.%s" % (ext, ext))
            code, err = export(program, name, target, env)
            check("export %s exits 0" % ext, code == 0, err)
            check("export %s written" % ext, os.path.exists(target) and os.path.getsize(target) > 3)
        check_text("txt", read_text(os.path.join(out, "from-txt.txt")))

        odt = os.path.join(tmp, "odt")
        office_convert(office, os.path.join(tmp, "office-profile"), "odt", odt,
                       [os.path.join(out, "from-doc.doc"), os.path.join(out, "from-rtf.rtf")])
        for ext in ("doc", "rtf"):
            odt_file = os.path.join(odt, "from-%s.odt" % ext)
            if not os.path.exists(odt_file):
                check("%s: LibreOffice reads it back" % ext, False)
                continue
            check("%s: three pictures embedded" % ext, len(pictures_in(odt_file)) == 3, "%s" % pictures_in(odt_file))
            with zipfile.ZipFile(odt_file) as z:
                xml = z.read("content.xml").decode("utf-8")
            check("%s: no picture is a link" % ext,
                  not re.search(r'<draw:image[^>]*xlink:href="(?!Pictures/)', xml), xml[:200])
            # The text of the document as LibreOffice reads it back.
            check_text(ext, re.sub(r"<[^>]+>", "", xml.replace("</text:p>", "\n")))

        html = os.path.join(tmp, "html")
        office_convert(office, os.path.join(tmp, "office-profile"), "html", html,
                       [os.path.join(out, "from-doc.doc"), os.path.join(out, "from-rtf.rtf")])
        for ext in ("doc", "rtf"):
            html_file = os.path.join(html, "from-%s.html" % ext)
            if not os.path.exists(html_file):
                check("%s: LibreOffice reads it back as HTML" % ext, False)
                continue
            check_links(ext, read_text(html_file))

        # A picture of the collection, as a window that shows it exports it.
        picture = os.path.join(out, "picture.doc")
        code, err = export(program, "Works\\img\\a.gif", picture, env)
        check("export a picture exits 0", code == 0, err)
        office_convert(office, os.path.join(tmp, "office-profile"), "odt", odt, [picture])
        picture_odt = os.path.join(odt, "picture.odt")
        check("picture: the document holds the picture",
              os.path.exists(picture_odt) and len(pictures_in(picture_odt)) == 1,
              pictures_in(picture_odt) if os.path.exists(picture_odt) else "not read back")

        test_killed_while_the_office_starts(program, tmp, env)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
