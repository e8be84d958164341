#!/usr/bin/env python3
"""Annotation files between quill and an independent reader and writer (annotation_ref.py).

Pairs written by annotation_ref.py are listed by `quill comments`; pairs written by the reader's
own code (annotation_probe, which edits comments as the text window does) read back identically
through annotation_ref.py and put their marks where annotation_ref.py puts them.

usage: test_annotations_interop.py QUILL BUILD_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import annotation_ref as ref  # noqa: E402

QUILL = sys.argv[1] if len(sys.argv) > 1 else "quill"
BUILD = sys.argv[2] if len(sys.argv) > 2 else "build"
PROBE = os.path.join(BUILD, "tests", "annotation_probe")
TIMEOUT = 30
results = {"passed": 0, "failed": 0}


def check(name, ok, detail=""):
    if ok:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAIL %s %s" % (name, detail))


def run(args, stdin=b"", env=None):
    try:
        p = subprocess.run(args, input=stdin, capture_output=True, timeout=TIMEOUT, env=env)
    except subprocess.TimeoutExpired:
        return None, b"", "timeout"
    return p.returncode, p.stdout, p.stderr.decode("utf-8", "replace")


def cp(text):
    return text.encode("cp1251")


def lines_of(*texts):
    return [cp(t) for t in texts]


SOURCE = cp("<html><head><title>Реферат</title></head><body><p>Первый абзац &laquo;мира&raquo;.</p>"
            "<p>Второй абзац с <b>жирным</b> словом.</p><p>Третий абзац.</p></body></html>")


def at(source, word):
    return source.index(cp(word))


# ---- Python writes, quill lists ----------------------------------------------------------------

def pair_cases():
    """(name, {file name: bytes}, damaged)"""
    m = len(ref.mark(1))
    one = ref.encode_anchors([(at(SOURCE, "Первый"), 1, m)])
    good = ref.join_lines(ref.set_block(ref.set_block(ref.new_comment_file(), 1, lines_of("Первая мысль")), 2,
                                        lines_of("строка 1", "", "%%%%%", "2", "C:\\папка\\n", "a\tb")))
    return [
        ("a first comment", {"first.num": one,
                             "first.cmnt": ref.join_lines(ref.set_block(ref.new_comment_file(), 1, lines_of("Да")))},
         False),
        ("two comments, tricky lines", {"ref.num": ref.encode_anchors([(10, 2, m), (200, 1, m)]), "ref.cmnt": good},
         False),
        ("Cyrillic base name", {"Реферат.num": one, "Реферат.cmnt": good}, False),
        ("block missing", {"gap.num": ref.encode_anchors([(5, 9, m)]), "gap.cmnt": good}, False),
        ("no comment file", {"lonely.num": ref.encode_anchors([(0, 1, m)])}, False),
        ("empty anchor file", {"empty.num": b"", "empty.cmnt": good}, False),
        ("anchor file cut short", {"cut.num": one + b"\x01\x02\x03", "cut.cmnt": good}, True),
        ("counter not a number", {"bad.num": one, "bad.cmnt": cp("x\r\n%%%%%\r\n1\r\nтекст\r\n")},
         True),
        ("LF line ends of another writer", {"lf.num": one, "lf.cmnt": b"1\n%%%%%\n0\n%%%%%\n1\nunix\n"}, False),
        ("a stray .num.new", {"stray.num.new": one}, False),
        ("anchor file of two bytes", {"two.num": b"\x01\x02", "two.cmnt": good}, True),
        ("comment file alone", {"alone.cmnt": good}, False),
    ]


def write_pairs(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def test_quill_lists_pairs_written_by_the_reference(tmp):
    os.makedirs(tmp)
    everything = os.path.join(tmp, "all")
    any_damaged = False
    folders = {}
    for name, files, damaged in pair_cases():
        folder = os.path.join(tmp, "one-" + str(len(os.listdir(tmp))))
        folders[name] = folder
        write_pairs(folder, files)
        write_pairs(everything, files)
        any_damaged |= damaged
        expected, ref_damaged = ref.listing(folder)
        check(name + ": reference sees the damage", ref_damaged == damaged)
        code, out, err = run([QUILL, "comments", "unused", "--work", folder])
        check(name + ": listing", out.decode("utf-8").splitlines() == expected, "%r != %r" % (out, expected))
        check(name + ": exit code", code == (1 if damaged else 0), "%s %s" % (code, err))
        check(name + ": warning when damaged", bool(err.strip()) == damaged, err)
    expected, _ = ref.listing(everything)
    code, out, err = run([QUILL, "comments", "unused", "--work", everything])
    check("all pairs in one folder, in file name order", out.decode("utf-8").splitlines() == expected,
          "%r\n%r" % (out.decode(), expected))
    check("all pairs: exit code", code == 1, err)
    # A comment whose anchor is lost is listed with an empty position, after the anchored ones.
    code, out, err = run([QUILL, "comments", "unused", "--work", folders["block missing"]])
    check("lost anchors: empty position", out.decode("utf-8").splitlines() == [
        "gap\t9\t5\t", "gap\t1\t\tПервая мысль",
        "gap\t2\t\tстрока 1\\n\\n%%%%%\\n2\\nC:\\\\папка\\\\n\\na\\tb"], out.decode("utf-8"))
    code, out, err = run([QUILL, "comments", "unused", "--work", os.path.join(tmp, "missing")])
    check("a missing work folder holds no comments", code == 0 and out == b"", err)
    check("usage", run([QUILL, "comments"])[0] == 2)


def test_work_folder_of_the_layout(tmp):
    os.makedirs(tmp)
    program = os.path.join(BUILD, "bin")
    if not os.path.isfile(os.path.join(program, "XX_bin.dat")):
        check("the sample collection is built", False, program)
        return
    data = os.path.join(tmp, "data")
    # The sample layout names C:\Program Files\Velmora\StudWorks\ : off Windows <data>/StudWorks/.
    write_pairs(os.path.join(data, "StudWorks"), pair_cases()[0][1])
    env = dict(os.environ, XDG_DATA_HOME=data)
    code, out, err = run([QUILL, "comments", program], env=env)
    expected, _ = ref.listing(os.path.join(data, "StudWorks"))
    check("work folder from the layout", code == 0 and out.decode().splitlines() == expected and expected,
          "%s %r %s" % (code, out, err))


# ---- the reader's code writes, the reference reads ---------------------------------------------

def probe(*args, stdin=b""):
    return run([PROBE] + list(args), stdin=stdin)


def script_text(lines):
    return ref.listing_text(lines)


def test_reference_reads_what_the_reader_writes(tmp):
    os.makedirs(tmp)
    work = os.path.join(tmp, "work")
    source_file = os.path.join(tmp, "text.htm")
    with open(source_file, "wb") as f:
        f.write(SOURCE)
    typed = {
        1: lines_of("Третий абзац — итог"),
        2: lines_of("%%%%%", "2", "", "C:\\путь\\n", "a\tb", "%%%%%%"),
        3: lines_of("о жирном"),
        4: lines_of("будет удалён"),
    }
    # Inserted from the end of the text backwards, so each new anchor moves in front of the others.
    script = "".join([
        "insert\tТретий\t%s\n" % script_text(typed[1]),
        "insert\tжирным\t%s\n" % script_text(typed[2]),
        "insert\tВторой\t%s\n" % script_text(typed[3]),
        "insert\tПервый\t%s\n" % script_text(typed[4]),
        "delete\t4\n",
    ])
    code, out, err = probe("edit", work, "text", source_file, "comment.gif", stdin=script.encode("utf-8"))
    check("probe edit runs", code == 0, err)
    if code != 0:
        return
    num = os.path.join(work, "text.num")
    cmnt = os.path.join(work, "text.cmnt")
    anchors, damaged = ref.read_anchors(num)
    check("anchor file whole", not damaged)
    check("anchors ascending", [a[0] for a in anchors] == sorted(a[0] for a in anchors), anchors)
    check("anchors in text order", [a[1] for a in anchors] == [3, 2, 1], anchors)
    check("lengths are the marks' lengths", all(a[2] == len(ref.mark(a[1])) for a in anchors), anchors)
    lines = ref.read_comment_lines(cmnt)
    with open(cmnt, "rb") as f:
        check("CR LF line ends", f.read() == ref.join_lines(lines))
    check("counter", lines[0] == b"4", lines[:1])
    for n in (1, 2, 3):
        check("comment %d reads back as typed" % n, ref.block_text(lines, n) == typed[n],
              "%r != %r" % (ref.block_text(lines, n), typed[n]))
    check("deleted comment is gone", ref.block_text(lines, 4) is None)
    check("new file's empty block 0 kept", ref.block_text(lines, 0) == [])

    expected = SOURCE
    for word, n in (("Третий", 1), ("жирным", 2), ("Второй", 3)):
        i = expected.index(cp(word))
        expected = expected[:i] + ref.mark(n) + expected[i:]
    check("marks where the reference puts them", out == expected)
    check("anchor file reopens to the same source", ref.apply_anchors(SOURCE, anchors) == out)

    # Reopening through the reader and editing again keeps every other byte.
    before = ref.read_comment_lines(cmnt)
    code, out2, err = probe("edit", work, "text", source_file, "comment.gif",
                            stdin=("edit\t2\t%s\n" % script_text(lines_of("новый текст"))).encode())
    check("reopened edit", code == 0 and out2 == out, err)
    after = ref.read_comment_lines(cmnt)
    check("edit replaces its block in place", after == ref.set_block(before, 2, lines_of("новый текст")))

    # quill lists what the reader wrote as the reference does.
    code, listed, err = run([QUILL, "comments", "unused", "--work", work])
    check("quill lists the reader's pair", listed.decode().splitlines() == ref.listing(work)[0], err)


def test_reader_puts_reference_marks_in_place(tmp):
    os.makedirs(tmp)
    source_file = os.path.join(tmp, "src.htm")
    with open(source_file, "wb") as f:
        f.write(SOURCE)
    m = len(ref.mark(1))
    positions = [at(SOURCE, "Первый"), at(SOURCE, "жирным"), at(SOURCE, "Третий")]
    anchors = [(p + k * m, k + 1, m) for k, p in enumerate(positions)]
    num = os.path.join(tmp, "src.num")
    ref.write_anchors(num, anchors)
    code, out, err = probe("apply", source_file, num, "comment.gif")
    check("reference anchors applied by the reader", code == 0 and out == ref.apply_anchors(SOURCE, anchors), err)
    # A cut-short file: the whole records still apply.
    with open(num, "ab") as f:
        f.write(b"\x07\x07")
    code, out2, err = probe("apply", source_file, num, "comment.gif")
    check("cut-short reference file applies its whole records", code == 0 and out2 == out, err)


def start_probe(work, source_file):
    p = subprocess.Popen([PROBE, "edit", work, "text", source_file, "comment.gif"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return p, answer(p) == "ready"


def answer(p):
    """The probe's next line on stderr (empty when it ended)."""
    return p.stderr.readline().decode("utf-8", "replace").strip()


def step(p, line):
    p.stdin.write(line.encode("utf-8") + b"\n")
    p.stdin.flush()
    got = answer(p)
    return got == "ok" or print("probe: %s -> %r" % (line, got))


def finish(p):
    out, err = p.communicate(timeout=TIMEOUT)
    return p.returncode, out


def test_two_readers_on_one_folder(tmp):
    """Two sessions show one text from one work folder, each adds or deletes a comment in turn."""
    os.makedirs(tmp)
    work = os.path.join(tmp, "work")
    source_file = os.path.join(tmp, "text.htm")
    with open(source_file, "wb") as f:
        f.write(SOURCE)
    num = os.path.join(work, "text.num")
    cmnt = os.path.join(work, "text.cmnt")

    def marked(*pairs):
        expected = SOURCE
        for word, n in sorted(pairs, key=lambda p: -SOURCE.index(cp(p[0]))):
            i = expected.index(cp(word))
            expected = expected[:i] + ref.mark(n) + expected[i:]
        return expected

    rounds = [
        ("both add", [("a", "insert\tПервый\tот первого"), ("b", "insert\tТретий\tот второго")],
         [("Первый", 1), ("Третий", 2)]),
        ("one deletes while the other adds", [("a", "delete\t1"), ("b", "insert\tВторой\tещё")],
         [("Второй", 3), ("Третий", 2)]),
    ]
    for name, steps, marks in rounds:
        a, ready_a = start_probe(work, source_file)
        b, ready_b = start_probe(work, source_file)
        check(name + ": both read the files first", ready_a and ready_b)
        for who, line in steps:
            check(name + ": " + line, step(a if who == "a" else b, line))
        code_a, out_a = finish(a)
        code_b, out_b = finish(b)
        check(name + ": probes end well", code_a == 0 and code_b == 0, "%s %s" % (code_a, code_b))
        anchors, damaged = ref.read_anchors(num)
        expected = marked(*marks)
        check(name + ": every mark on the disk", not damaged and ref.apply_anchors(SOURCE, anchors) == expected,
              anchors)
        last = out_b if steps[-1][0] == "b" else out_a
        check(name + ": the reader that saved last shows both", last == expected)
        lines = ref.read_comment_lines(cmnt)
        check(name + ": every text kept", all(ref.block_text(lines, n) for _w, n in marks),
              lines)


def main():
    for needed in (QUILL, PROBE):
        if not os.path.isfile(needed):
            print("FAIL missing %s" % needed)
            return 1
    tmp = tempfile.mkdtemp(prefix="qm-annotations-")
    try:
        test_quill_lists_pairs_written_by_the_reference(os.path.join(tmp, "a"))
        test_work_folder_of_the_layout(os.path.join(tmp, "b"))
        test_reference_reads_what_the_reader_writes(os.path.join(tmp, "c"))
        test_reader_puts_reference_marks_in_place(os.path.join(tmp, "d"))
        test_two_readers_on_one_folder(os.path.join(tmp, "e"))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 0 if results["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
