#!/usr/bin/env python3
"""quill against an independent archive builder and reader (archive_ref.py).

usage: test_archive_interop.py QUILL BUILD_DIR
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import archive_ref  # noqa: E402

QUILL = sys.argv[1] if len(sys.argv) > 1 else "quill"
TIMEOUT = 20
results = {"passed": 0, "failed": 0}


def check(name, ok, detail=""):
    if ok:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAIL %s %s" % (name, detail))


def quill(*args):
    """(exit code, stdout bytes, stderr text); exit code None on a timeout."""
    try:
        p = subprocess.run([QUILL] + list(args), capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, b"", "timeout"
    return p.returncode, p.stdout, p.stderr.decode("utf-8", "replace")


def sample_files():
    rng = random.Random(5)
    text = ("Реферат по истории. " * 400).encode("cp1251")
    return {
        "rr.txt": "Коллекция\tQM\r\n".encode("cp1251"),
        "struct.txt": b"[Main]\r\nwidth=640\r\n",
        "HtmlStart\\About\\index.htm": b"<html><body>about</body></html>" * 50,
        "HtmlStart\\About\\about.jpg": bytes(rng.getrandbits(8) for _ in range(3000)),
        "Работы\\История\\Реферат №1.htm": text,
        "Работы\\История\\пустой.txt": b"",
        "Работы\\" + "Д" * 60 + ".htm": b"long name",
        "N" * 64: b"sixty-four",
    }


def listing_of(files):
    return sorted("%s\t%d" % (archive_ref.fold(p.encode("cp1251")).decode("cp1251"), len(d)) for p, d in files.items())


def test_ref_archive_reads_through_quill(tmp):
    files = sample_files()
    path = os.path.join(tmp, "ref.dat")
    with open(path, "wb") as f:
        f.write(archive_ref.build(files, stored=["HtmlStart\\About\\index.htm"]))
    rc, out, err = quill("ls", path)
    check("ref->quill ls exit", rc == 0, err)
    lines = sorted(out.decode("utf-8").splitlines())
    check("ref->quill ls listing", lines == listing_of(files), "\n%s\n%s" % (lines, listing_of(files)))
    for p, data in files.items():
        for variant in (p, p.replace("\\", "/"), p.lower(), p.upper()):
            rc, out, err = quill("cat", path, variant)
            check("ref->quill cat %s" % variant, rc == 0 and out == data, "rc=%s %s" % (rc, err))
    rc, out, err = quill("cat", path, "Работы")
    check("cat of a folder fails", rc == 1 and err, "rc=%s" % rc)
    rc, out, err = quill("cat", path, "nothere.txt")
    check("cat of a missing path fails", rc == 1 and "nothere.txt" in err, "rc=%s %s" % (rc, err))


def test_quill_archive_reads_through_ref(tmp):
    files = sample_files()
    src = os.path.join(tmp, "src")
    for p, data in files.items():
        full = os.path.join(src, *p.split("\\"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    os.makedirs(os.path.join(src, "Пустая папка"))
    path = os.path.join(tmp, "quill.dat")
    rc, _, err = quill("pack", src, path)
    check("quill pack exit", rc == 0, err)
    with open(path, "rb") as f:
        members = archive_ref.read(f.read())
    expected = {archive_ref.fold(p.encode("cp1251")): d for p, d in files.items()}
    check("quill->ref members", members == expected, "%s" % sorted(set(members) ^ set(expected)))
    rc, out, _ = quill("ls", path)
    check("quill ls of own archive", sorted(out.decode("utf-8").splitlines()) == listing_of(files))

    os.makedirs(os.path.join(src, "bad"))
    with open(os.path.join(src, "bad", "日本.txt"), "wb") as f:
        f.write(b"x")
    rc, _, err = quill("pack", src, os.path.join(tmp, "bad.dat"))
    check("pack refuses a name without a Windows-1251 form", rc == 1 and err, "rc=%s" % rc)
    check("pack leaves no output on failure", not os.path.exists(os.path.join(tmp, "bad.dat")))


class Fixture:
    pass


def damaged_archives():
    good_files = {"a.txt": b"stored", "b.htm": b"compress me " * 300, "sub\\c.txt": b"c" * 100}
    good = archive_ref.build(good_files)
    w1, w2 = struct.unpack_from("<II", good, 0)
    packed = w2 ^ archive_ref.MASK2
    unpacked = ((w1 ^ archive_ref.MASK1) + packed) & 0xFFFFFFFF
    directory = bytearray(zlib.decompress(good[8:8 + packed]))
    data = good[8 + packed:]

    def with_dir(edit):
        d = bytearray(directory)
        edit(d)
        return archive_ref.header_words(len(d), len(d)) + bytes(d) + data

    fcount, ecount = struct.unpack_from("<ii", directory, 0)
    entries_at = 16 + 8 * fcount

    def entry_field(index, field, value):
        return lambda d: struct.pack_into("<i", d, entries_at + 80 * index + 64 + 4 * field, value)

    def find_entry(name):
        for i in range(ecount):
            if directory[entries_at + 80 * i:entries_at + 80 * i + 64].rstrip(b"\0") == name:
                return i
        raise KeyError(name)

    fx = Fixture()
    fx.good, fx.with_dir, fx.entry_field = good, with_dir, entry_field
    fx.b_index, fx.sub_index = find_entry(b"B.HTM"), find_entry(b"SUB")
    fx.root = struct.unpack_from("<i", directory, 12)[0]
    fx.cases = [
        ("empty file", b""),
        ("half a header", good[:5]),
        ("cut inside the directory", good[:8 + packed // 2]),
        ("directory does not inflate", good[:8] + bytes(packed) + data),
        ("huge unpacked directory", archive_ref.header_words(0x7FFFFFF0, packed) + good[8:]),
        ("packed size negative", archive_ref.header_words(unpacked, -4) + good[8:]),
        ("entry count out of range", with_dir(lambda d: struct.pack_into("<i", d, 4, 10 ** 6))),
        ("folder count out of range", with_dir(lambda d: struct.pack_into("<i", d, 0, 0x7FFFFFFF))),
        ("root out of range", with_dir(lambda d: struct.pack_into("<i", d, 12, fcount))),
        ("folder range out of the table", with_dir(lambda d: struct.pack_into("<ii", d, 16, 1, ecount))),
        ("folder index out of range", with_dir(entry_field(fx.sub_index, 0, fcount + 3))),
        ("member offset negative", with_dir(entry_field(fx.b_index, 0, -1))),
        ("member past the file end", with_dir(entry_field(fx.b_index, 1, len(data) + 1))),
        ("data area truncated", good[:-10]),
    ]
    return fx


def test_damaged_archives(tmp):
    fx = damaged_archives()
    with_dir, entry_field, b_index = fx.with_dir, fx.entry_field, fx.b_index
    for name, blob in fx.cases:
        path = os.path.join(tmp, "damaged.dat")
        with open(path, "wb") as f:
            f.write(blob)
        for args in (("ls", path), ("cat", path, "a.txt")):
            rc, _, err = quill(*args)
            check("%s: quill %s exits 1 with a message" % (name, args[0]), rc == 1 and err.strip(),
                  "rc=%s err=%r" % (rc, err))

    member_cases = [
        ("member does not inflate", with_dir(entry_field(b_index, 1, 4))),
        ("member inflates to another size", with_dir(entry_field(b_index, 2, 5))),
        ("member with a huge unpacked size", with_dir(entry_field(b_index, 2, 0x7FFFFFFF))),
    ]
    for name, blob in member_cases:
        path = os.path.join(tmp, "member.dat")
        with open(path, "wb") as f:
            f.write(blob)
        rc, _, err = quill("cat", path, "b.htm")
        check("%s: cat exits 1 with the damage message" % name, rc == 1 and "Файл испорчен" in err,
              "rc=%s err=%r" % (rc, err))
        rc, out, _ = quill("cat", path, "a.txt")
        check("%s: other members still read" % name, rc == 0 and out == b"stored", "rc=%s" % rc)

    # A folder entry that points back at its own folder: the lookup and the listing still end.
    path = os.path.join(tmp, "loop.dat")
    with open(path, "wb") as f:
        f.write(with_dir(entry_field(fx.sub_index, 0, fx.root)))
    rc, out, err = quill("ls", path)
    check("folder loop: ls ends", rc == 0, "rc=%s %s" % (rc, err))
    rc, out, err = quill("cat", path, "sub\\sub\\sub\\sub\\a.txt")
    check("folder loop: lookup through the loop", rc == 0 and out == b"stored", "rc=%s %s" % (rc, err))


def test_random_damage(tmp):
    rng = random.Random(11)
    good = damaged_archives().good
    path = os.path.join(tmp, "mutant.dat")
    bad = []
    for i in range(120):
        blob = bytearray(good)
        for _ in range(rng.randint(1, 6)):
            blob[rng.randrange(len(blob))] = rng.getrandbits(8)
        if rng.random() < 0.2:
            del blob[rng.randrange(len(blob)):]
        with open(path, "wb") as f:
            f.write(blob)
        for args in (("ls", path), ("cat", path, "b.htm"), ("cat", path, "sub/c.txt")):
            rc, _, err = quill(*args)
            if rc not in (0, 1) or (rc == 1 and not err.strip()):
                bad.append((i, args[0], rc, err[-200:]))
    check("random damage: exit 0 or 1 with a message, never a signal or a hang", not bad, repr(bad[:5]))


def test_usage():
    rc, out, _ = quill("--help")
    text = out.decode("utf-8")
    check("--help lists the commands", rc == 0 and all(c in text for c in ("pack", "ls", "cat", "recode")))
    rc, _, err = quill("ls")
    check("missing argument is a usage error", rc == 2 and "usage" in err, "rc=%s" % rc)
    rc, _, err = quill("frobnicate")
    check("unknown command is a usage error", rc == 2 and err, "rc=%s" % rc)
    rc, _, err = quill("ls", "/nonexistent/archive.dat")
    check("missing archive exits 1", rc == 1 and err, "rc=%s" % rc)


def test_pack_refusals_are_russian(tmp):
    """What the archive writer refuses reaches the terminal in Russian UTF-8, naming the file."""
    src = os.path.join(tmp, "refused")
    os.makedirs(src)
    odd = os.path.join(src, "日本.txt")
    with open(odd, "wb") as f:
        f.write(b"x")
    rc, _, err = quill("pack", src, os.path.join(tmp, "refused.dat"))
    check("a name without a Windows-1251 form is refused in Russian",
          rc == 1 and err == 'quill: Имя файла не записать в кодировке Windows-1251: "??.txt"\n', repr(err))
    os.remove(odd)
    out = os.path.join(tmp, "нет", "сборник.dat")
    rc, _, err = quill("pack", src, out)
    check("an archive that cannot be written is named in Russian",
          rc == 1 and err == 'quill: Не удалось сохранить файл "%s": папка недоступна.\n' % out, repr(err))


def main():
    tmp = tempfile.mkdtemp(prefix="qm-interop-")
    try:
        test_ref_archive_reads_through_quill(tmp)
        test_quill_archive_reads_through_ref(tmp)
        test_damaged_archives(tmp)
        test_random_damage(tmp)
        test_usage()
        test_pack_refusals_are_russian(tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
