#!/usr/bin/env python3
"""quill recode: text files to Windows-1251, everything else copied as it is.

usage: test_quill_recode.py QUILL BUILD_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

QUILL = sys.argv[1] if len(sys.argv) > 1 else "quill"
results = {"passed": 0, "failed": 0}


def check(name, ok, detail=""):
    if ok:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAIL %s %s" % (name, detail))


def run(*args):
    p = subprocess.run([QUILL] + list(args), capture_output=True, timeout=60)
    return p.returncode, p.stderr.decode("utf-8", "replace")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    tmp = tempfile.mkdtemp(prefix="qm-recode-")
    try:
        src, dst = os.path.join(tmp, "src"), os.path.join(tmp, "dst")
        text = "Реферат «История» — №1\r\nЁлка ёж\n"
        texts = ["a.htm", "b.HTML", "Работы/c.txt", "d.CSS", "e.lst", "f.Txt"]
        for name in texts:
            write(os.path.join(src, name), text.encode("utf-8"))
        write(os.path.join(src, "bom.htm"), b"\xef\xbb\xbf" + "Да".encode("utf-8"))
        binary = bytes(range(256)) * 4
        write(os.path.join(src, "pic.gif"), binary)
        write(os.path.join(src, "notes.md"), text.encode("utf-8"))
        os.makedirs(os.path.join(src, "Пустая"))

        rc, err = run("recode", src, dst)
        check("recode exit", rc == 0, err)
        for name in texts:
            check("converted %s" % name, read(os.path.join(dst, name)) == text.encode("cp1251"))
        check("leading byte order mark dropped", read(os.path.join(dst, "bom.htm")) == "Да".encode("cp1251"))
        check("binary copied", read(os.path.join(dst, "pic.gif")) == binary)
        check("other extensions copied unchanged", read(os.path.join(dst, "notes.md")) == text.encode("utf-8"))
        check("file names stay UTF-8", os.path.isfile(os.path.join(dst, "Работы", "c.txt")))
        check("empty folders kept", os.path.isdir(os.path.join(dst, "Пустая")))

        rc, err = run("recode", src, dst)
        check("recode again over the same target", rc == 0, err)

        bad = os.path.join(tmp, "bad")
        write(os.path.join(bad, "ok.txt"), b"fine\n")
        write(os.path.join(bad, "sub", "broken.htm"), "line one\nline two\nline 三\n".encode("utf-8"))
        rc, err = run("recode", bad, os.path.join(tmp, "bad-out"))
        check("unconvertible character fails", rc == 1, "rc=%s" % rc)
        check("error names file and line", "broken.htm:3" in err, err)

        write(os.path.join(bad, "sub", "broken.htm"), b"ok\n\xff\xfe\n")
        rc, err = run("recode", bad, os.path.join(tmp, "bad-out2"))
        check("malformed UTF-8 fails naming the line", rc == 1 and "broken.htm:2" in err, err)

        rc, err = run("recode", src, os.path.join(src, "inside"))
        check("target inside the source is refused", rc == 1 and err, "rc=%s" % rc)
        rc, err = run("recode", os.path.join(tmp, "missing"), dst)
        check("missing source fails", rc == 1 and err, "rc=%s" % rc)
        rc, err = run("recode", src)
        check("usage error", rc == 2, "rc=%s" % rc)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
