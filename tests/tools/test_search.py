#!/usr/bin/env python3
"""quill index and quill search against an independent implementation (search_ref.py).

The sample collection (BUILD_DIR/bin) is read back with quill ls/cat; search_ref.py builds its own
index from the texts and must arrive at the index the archive carries; then both engines answer the
same queries, each over its own index and over the other's, and over a reshaped index (other
separators, other line ends, shuffled lines, junk lines), and must give the same hits.

usage: test_search.py QUILL BUILD_DIR
"""
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import search_ref  # noqa: E402

QUILL = sys.argv[1] if len(sys.argv) > 1 else "quill"
BUILD = sys.argv[2] if len(sys.argv) > 2 else "."
PROGRAM_DIR = os.path.join(BUILD, "bin")
TIMEOUT = 60
results = {"passed": 0, "failed": 0}

# (options, query): each mode of the word search over the texts.
TEXT_QUERIES = [
    ([], "реформы петра"),
    (["--all-words"], "реформы петра"),
    ([], "гор"),
    ([], "ГОР"),
    (["--whole-word"], "ГОР"),
    (["--match-case"], "гор"),
    (["--match-case"], "Гор"),
    (["--whole-word", "--match-case"], "введение"),
    (["--all-words", "--whole-word"], "введение заключение литература"),
    (["--all-words"], "крепостное право отмена"),
    ([], "1861 1812 северо-западный"),
    ([], "мир и труд"),
    (["--all-words"], "реферат космонавтика"),
    ([], "космонавтика"),
    (["--whole-word"], "ВЕДЁТ"),
    (["--whole-word"], "ведет"),
    ([], "ВОЗБУЖДЁН возбужден"),
    ([], "«Шинель» — повесть"),
]
# (options, section number, query): the search over one section's contents.
CONTENTS_QUERIES = [
    ([], 1, "литература"),
    ([], 1, "реформ"),
    (["--all-words"], 1, "реформы петра"),
    (["--whole-word"], 2, "право"),
    ([], 2, "эконом"),
    (["--match-case"], 3, "Физика"),
    (["--all-words", "--whole-word"], 3, "клетка растительная"),
    ([], 3, "и на по мир"),
]
# (options, query): the phrase search over the texts.
PHRASE_QUERIES = [
    ([], "реформы петра"),
    ([], "Реформы Петра"),
    (["--match-case"], "реформы петра"),
    (["--match-case"], "Реформы Петра"),
    ([], "крепостного права"),
    ([], "отмена крепостного права"),
    ([], "права крепостного"),
    (["--whole-word"], "крепостного пра"),
    ([], "крепостного пра"),
    ([], "введение"),
    ([], "война и мир"),
    ([], "мир и труд"),
]
# (options, section number, query): the phrase search over one section's contents.
CONTENTS_PHRASE_QUERIES = [
    ([], 1, "реформы петра"),
    (["--match-case"], 1, "реформы петра"),
    (["--match-case"], 1, "Реформы Петра"),
    ([], 2, "крепостного права"),
    ([], 3, "клетка"),
]


def check(name, ok, detail=""):
    if ok:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAIL %s %s" % (name, detail))


def quill(*args):
    """(exit code, stdout text, stderr text); exit code None on a timeout."""
    try:
        p = subprocess.run([QUILL] + list(args), capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, "", "timeout"
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def quill_bytes(*args):
    p = subprocess.run([QUILL] + list(args), capture_output=True, timeout=TIMEOUT)
    if p.returncode != 0:
        raise RuntimeError("quill %s: %s" % (" ".join(args), p.stderr.decode("utf-8", "replace")))
    return p.stdout


class Collection:
    """The sample collection as quill ls/cat show it."""

    def __init__(self, program_dir):
        names = [n for n in os.listdir(program_dir) if n.lower().endswith(".dat") and not n.endswith("1")]
        self.archive = os.path.join(program_dir, sorted(names)[-1])
        self.code = os.path.basename(self.archive)[:2].upper().encode("cp1251")
        listing = quill_bytes("ls", self.archive).decode("utf-8").splitlines()
        self.members = [line.rsplit("\t", 1)[0].encode("cp1251") for line in listing]
        rr = self.cat(b"rr.txt").splitlines()  # CR LF, CR or LF
        self.folder = None
        for line in rr[:-2]:
            cols = line.split(b"\t")
            if len(cols) >= 3 and cols[2] == self.code:
                self.folder = cols[1] + b"\\"
        self.struct = self.cat(b"struct.txt")
        self.sections = search_ref.layout_sections(self.struct, self.folder)

    def cat(self, path):
        return quill_bytes("cat", self.archive, path.decode("cp1251"))

    def index_path(self, kind):
        return self.folder + self.code + b"_" + kind + b".idx"

    def contents(self, number):
        for n, list_file in self.sections:
            if n == number:
                return self.cat(list_file)
        raise KeyError(number)


def reference_index(c):
    lists = [c.cat(list_file) for _n, list_file in c.sections]
    members = [m for m in c.members if not m.endswith(b".IDX")]
    texts = []
    for reference, path, caption in search_ref.collection_texts(c.folder, lists, members):
        html = c.cat(path)
        title = search_ref.html_title(html) or caption or reference
        texts.append((reference, title, html))
    return search_ref.build_index(texts), len(texts)


def reshape(keywords, files, seed):
    """The same index as another tool might write it: any separator byte but ':' and CR (LF
    included, which the reader drops, so the keyword loses its last byte), CR or CR LF line ends,
    keyword lines shuffled, empty lines and lines without ':' added."""
    rng = random.Random(seed)
    lines = [line for line in search_ref.read_lines(keywords) if line]
    out = []
    for line in lines:
        key, numbers = line.split(b"\t", 1)
        sep = bytes([rng.choice(b" |;\tx\x01\xa0\n=")])
        out.append(key + sep + numbers)
    out += [b"", b"no number list here", b"\t", b":5:6"]
    rng.shuffle(out)
    kw = b"".join(line + rng.choice([b"\r", b"\r\n"]) for line in out)
    fl = b"".join(line + rng.choice([b"\r", b"\r\n"]) for line in search_ref.read_lines(files) if line)
    return kw, fl


def make_program_dir(tmp, name, c, keywords, files):
    """A program folder whose archive holds rr.txt, struct.txt, the contents lists and the given index."""
    tree = os.path.join(tmp, name + "-tree")
    entries = {b"rr.txt": c.cat(b"rr.txt"), b"struct.txt": c.struct,
               c.index_path(b"keywords"): keywords, c.index_path(b"files"): files}
    for _n, list_file in c.sections:
        entries[list_file] = c.cat(list_file)
    for path, data in entries.items():
        target = os.path.join(tree, *path.decode("cp1251").split("\\"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    program = os.path.join(tmp, name)
    os.makedirs(program)
    rc, _out, err = quill("pack", tree, os.path.join(program, c.code.decode() + "_bin.dat"))
    if rc != 0:
        raise RuntimeError("quill pack: " + err)
    return program


def quill_hits(program, options, query, section=None):
    args = ["search"] + options
    if section is not None:
        args += ["--contents", str(section)]
    rc, out, err = quill(*(args + [program, query]))
    return rc, out.splitlines(), err


def ref_hits(pairs, options, query, entries=None):
    mode = search_ref.ALL_WORDS if "--all-words" in options else search_ref.ANY_WORD
    whole, case = "--whole-word" in options, "--match-case" in options
    q = query.encode("cp1251", "replace")
    if entries is None:
        refs, titles, _result, _warnings = search_ref.search_index(pairs, q, mode, whole, case)
    else:
        refs, titles = search_ref.search_contents(entries, q, mode, whole, case)
    return ["%s\t%s" % (r.decode("cp1251"), t.decode("cp1251")) for r, t in zip(refs, titles)]


def compare_text_queries(label, program, pairs):
    found = 0
    for options, query in TEXT_QUERIES:
        name = "%s %s %r" % (label, " ".join(options), query)
        rc, got, err = quill_hits(program, options, query)
        want = ref_hits(pairs, options, query)
        check(name + " exit 0", rc == 0, "rc=%s %s" % (rc, err))
        check(name + " same hits", got == want, "\n  quill: %s\n  ref:   %s" % (got, want))
        found += bool(want)
    return found


def test_built_index_matches_reference(c):
    (kw, fl), count = reference_index(c)
    check("archive carries the keyword index", c.index_path(b"KEYWORDS").upper() in c.members)
    archived_kw, archived_fl = c.cat(c.index_path(b"keywords")), c.cat(c.index_path(b"files"))
    check("file index equals the reference build", archived_fl == fl,
          "\n  quill: %r\n  ref:   %r" % (archived_fl[:300], fl[:300]))
    if archived_kw != kw:
        a, b = set(search_ref.read_lines(archived_kw)), set(search_ref.read_lines(kw))
        check("keyword index equals the reference build", False,
              "only quill: %r only ref: %r" % (sorted(a - b)[:5], sorted(b - a)[:5]))
    else:
        check("keyword index equals the reference build", True)
    check("sample has texts", count >= 20, "count=%d" % count)
    return kw, fl


def test_no_entity_name_is_a_keyword(c):
    """The names of the entities the texts write (&phi; &Delta; &radic; ...) are no words of the
    index, neither bare nor behind their '&': a reader sees the characters, not the names."""
    lists = [c.cat(list_file) for _n, list_file in c.sections]
    members = [m for m in c.members if not m.endswith(b".IDX")]
    names, shown = set(), set()
    for _reference, path, _caption in search_ref.collection_texts(c.folder, lists, members):
        html = c.cat(path)
        names.update(re.findall(rb"&([A-Za-z][A-Za-z0-9]*);", html))
        shown.update(search_ref.lower(w) for w in search_ref.split_words(search_ref.visible_text(html), False))
    keywords = {line.split(b"\t")[0] for line in search_ref.read_lines(c.cat(c.index_path(b"keywords"))) if line}
    check("the sample writes entities by name", len(names) >= 5, "names=%r" % sorted(names))
    bad = sorted(k for k in keywords
                 for name in names
                 if k == b"&" + search_ref.lower(name) or (k == search_ref.lower(name) and k not in shown))
    check("no entity name is a keyword", not bad, "keywords: %r" % bad[:10])


def test_searches(c, tmp, ref_kw, ref_fl):
    archived = [(c.cat(c.index_path(b"keywords")), c.cat(c.index_path(b"files")))]
    found = compare_text_queries("sample", PROGRAM_DIR, archived)
    check("a handful of queries find texts", found >= 10, "found=%d" % found)

    own = make_program_dir(tmp, "ref-index", c, ref_kw, ref_fl)
    compare_text_queries("reference index", own, [(ref_kw, ref_fl)])

    for seed in (1, 2):
        kw, fl = reshape(ref_kw, ref_fl, seed)
        program = make_program_dir(tmp, "reshaped-%d" % seed, c, kw, fl)
        compare_text_queries("reshaped index %d" % seed, program, [(kw, fl)])


def test_contents(c):
    found = 0
    for options, number, query in CONTENTS_QUERIES:
        name = "contents %d %s %r" % (number, " ".join(options), query)
        entries = search_ref.parse_contents(c.contents(number))
        rc, got, err = quill_hits(PROGRAM_DIR, options, query, number)
        want = ref_hits(None, options, query, entries)
        check(name + " exit 0", rc == 0, "rc=%s %s" % (rc, err))
        check(name + " same hits", got == want, "\n  quill: %s\n  ref:   %s" % (got, want))
        found += bool(want)
    check("contents queries find entries", found >= 5, "found=%d" % found)


def test_phrase(c):
    pairs = [(c.cat(c.index_path(b"keywords")), c.cat(c.index_path(b"files")))]

    def read_text(name):
        try:
            return c.cat(c.folder + name)
        except RuntimeError:
            return None

    found = 0
    for options, query in PHRASE_QUERIES:
        name = "phrase %s %r" % (" ".join(options), query)
        rc, got, err = quill_hits(PROGRAM_DIR, ["--phrase"] + options, query)
        hits = search_ref.phrase_search_texts(pairs, query.encode("cp1251"), "--whole-word" in options,
                                              "--match-case" in options, read_text)
        want = ["%s\t%s" % (r.decode("cp1251"), t.decode("cp1251")) for r, t in hits]
        check(name + " exit 0", rc == 0, "rc=%s %s" % (rc, err))
        check(name + " same hits", got == want, "\n  quill: %s\n  ref:   %s" % (got, want))
        found += bool(want)
    check("phrase queries find texts", found >= 5, "found=%d" % found)
    # The phrase step drops texts the word search keeps: the words stand apart there.
    _rc, words, _err = quill_hits(PROGRAM_DIR, ["--all-words", "--whole-word"], "права крепостного")
    _rc, phrase, _err = quill_hits(PROGRAM_DIR, ["--phrase"], "права крепостного")
    check("a phrase with its words apart is rejected", len(phrase) < len(words), "%s / %s" % (phrase, words))

    for options, number, query in CONTENTS_PHRASE_QUERIES:
        name = "contents phrase %d %s %r" % (number, " ".join(options), query)
        entries = search_ref.parse_contents(c.contents(number))
        rc, got, err = quill_hits(PROGRAM_DIR, ["--phrase"] + options, query, number)
        hits = search_ref.phrase_search_contents(entries, query.encode("cp1251"), "--whole-word" in options,
                                                 "--match-case" in options)
        want = ["%s\t%s" % (r.decode("cp1251"), t.decode("cp1251")) for r, t in hits]
        check(name + " exit 0", rc == 0, "rc=%s %s" % (rc, err))
        check(name + " same hits", got == want, "\n  quill: %s\n  ref:   %s" % (got, want))

    rc, out, err = quill("search", "--phrase", PROGRAM_DIR, "и на по")
    check("phrase of short words exits 2", rc == 2 and out == "", "rc=%s" % rc)
    rc, _out, _err = quill("search", "--phrase", "--all-words", PROGRAM_DIR, "реформы петра")
    check("--phrase with --all-words is a usage error", rc == 2)


def test_failures():
    for args in (["search", PROGRAM_DIR, "и на по"], ["search", "--contents", "1", PROGRAM_DIR, "и в"]):
        rc, out, err = quill(*args)
        check("short words exit 2: %s" % args, rc == 2 and out == "", "rc=%s out=%r" % (rc, out))
        check("short words warning: %s" % args, err.startswith("Слишком короткие слова.\nПри поиске хотя бы "
                                                                "одно слово должно содержать\nне менее 3-х букв"),
              repr(err))
    rc, _out, err = quill("search", "--contents", "99", PROGRAM_DIR, "мир")
    check("unknown section fails", rc == 1 and "99" in err, "rc=%s %s" % (rc, err))
    rc, _out, _err = quill("search", PROGRAM_DIR)
    check("missing query is a usage error", rc == 2)
    rc, _out, _err = quill("search", "--contents", "x", PROGRAM_DIR, "мир")
    check("a section that is no number is a usage error", rc == 2)


def test_missing_file_index(c, tmp):
    tree = os.path.join(tmp, "nofiles-tree")
    os.makedirs(os.path.join(tree, c.folder.decode("cp1251").rstrip("\\")))
    for name in (b"rr.txt", b"struct.txt"):
        with open(os.path.join(tree, name.decode()), "wb") as f:
            f.write(c.cat(name))
    with open(os.path.join(tree, *c.index_path(b"keywords").decode("cp1251").split("\\")), "wb") as f:
        f.write(c.cat(c.index_path(b"keywords")))
    program = os.path.join(tmp, "nofiles")
    os.makedirs(program)
    quill("pack", tree, os.path.join(program, c.code.decode() + "_bin.dat"))
    rc, out, err = quill("search", program, "введение")
    path = os.path.join(os.path.abspath(program), *c.index_path(b"files").decode("cp1251").split("\\"))
    check("missing file index: exit 0, no hits", rc == 0 and out == "", "rc=%s out=%r" % (rc, out))
    check("missing file index: warning names the path", err.strip() == "Индексный файл не найден (%s)" % path,
          repr(err))


def test_index_command(c, tmp):
    rc, out, err = quill("index", PROGRAM_DIR + "-missing")
    check("index of a folder without a collection fails", rc == 1, "rc=%s %s" % (rc, err))
    target = os.path.join(tmp, "index-out")
    rc, out, err = quill("index", "--out", target, PROGRAM_DIR)
    folder = os.path.join(target, c.folder.decode("cp1251").rstrip("\\"))
    check("index --out exit 0", rc == 0, err)
    for kind in (b"keywords", b"files"):
        written = os.path.join(folder, (c.code + b"_" + kind + b".idx").decode())
        same = os.path.exists(written) and open(written, "rb").read() == c.cat(c.index_path(kind))
        check("index --out writes %s as the archive holds it" % kind.decode(), same)


def main():
    c = Collection(PROGRAM_DIR)
    with tempfile.TemporaryDirectory(prefix="qm-search-") as tmp:
        tests = [
            lambda: test_built_index_matches_reference(c),
            lambda: test_no_entity_name_is_a_keyword(c),
            lambda: test_contents(c),
            lambda: test_phrase(c),
            test_failures,
            lambda: test_missing_file_index(c, tmp),
            lambda: test_index_command(c, tmp),
        ]
        kw_fl = None
        for t in tests:
            try:
                value = t()
                if kw_fl is None and isinstance(value, tuple):
                    kw_fl = value
            except Exception as e:  # a crash in one test must not hide the others
                check(getattr(t, "__name__", "test"), False, "exception: %r" % e)
        if kw_fl:
            try:
                test_searches(c, tmp, *kw_fl)
            except Exception as e:
                check("test_searches", False, "exception: %r" % e)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
