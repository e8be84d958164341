#!/usr/bin/env python3
"""Builds a collection of real Russian pages, for measuring the search on texts the reader has never
seen: the Russian help pages of LibreOffice (Debian's libreoffice-help-ru) become the texts of one
section, each page's title and the text of its display area in plain paragraphs. The tree is
written as the sample's sources are (UTF-8, CR LF), then converted, indexed and packed with quill
into OUT_DIR/prog/XX_bin.dat, the program folder of the collection:

    python3 make_help_collection.py OUT_DIR [--help-dir DIR] [--pages N] --quill build/bin/quill

Keep OUT_DIR out of the repository. The same pages always give the same bytes.
"""
import argparse
import html
import html.parser
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_synthetic as synthetic  # noqa: E402  the sample's files and the contents line format

HELP_DIR = '/usr/share/libreoffice/help/ru/text'
BLOCKS = {'p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'li', 'td', 'th', 'pre', 'div', 'br', 'tr'}
SKIPPED = {'script', 'style', 'noscript'}


class HelpPage(html.parser.HTMLParser):
    """The title and the paragraphs of the display area of one help page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title = ''
        self.paragraphs = []
        self._in_title = False
        self._skip = 0
        self._depth = 0  # of div elements inside the display area; 0: outside it
        self._words = []

    def _flush(self):
        text = ' '.join(' '.join(self._words).split())
        if text:
            self.paragraphs.append(text)
        self._words = []

    def handle_starttag(self, tag, attrs):
        if tag == 'title':
            self._in_title = True
        if tag in SKIPPED:
            self._skip += 1
        if tag == 'div':
            if self._depth:
                self._depth += 1
            elif dict(attrs).get('id') == 'DisplayArea':
                self._depth = 1
        if self._depth and tag in BLOCKS:
            self._flush()

    def handle_endtag(self, tag):
        if tag == 'title':
            self._in_title = False
        if tag in SKIPPED and self._skip:
            self._skip -= 1
        if self._depth and tag in BLOCKS:
            self._flush()
        if tag == 'div' and self._depth:
            self._depth -= 1

    def handle_data(self, data):
        if self._in_title:
            self.title += data
        elif self._depth and not self._skip:
            self._words.append(data)


def windows_1251_html(text):
    """Text as HTML whose every character Windows-1251 has; the others become character references."""
    escaped = html.escape(text, quote=False)
    return escaped.encode('cp1251', errors='xmlcharrefreplace').decode('cp1251')


def read_pages(help_dir, limit):
    names = []
    for root, _, files in os.walk(help_dir):
        names += [os.path.join(root, f) for f in files if f.endswith('.html')]
    names.sort()
    pages = []
    for name in names:
        parser = HelpPage()
        with open(name, encoding='utf-8', errors='replace') as f:
            parser.feed(f.read())
        title = ' '.join(parser.title.split())
        if title and len(' '.join(parser.paragraphs)) >= 200:
            pages.append((title, parser.paragraphs))
        if limit and len(pages) >= limit:
            break
    return pages


def page_html(title, paragraphs):
    body = '\r\n'.join(f'<p>{windows_1251_html(p)}</p>' for p in paragraphs)
    t = windows_1251_html(title)
    return ('<html>\r\n<head>\r\n<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">\r\n'
            f'<title>{t}</title>\r\n</head>\r\n<body>\r\n<h1>{t}</h1>\r\n{body}\r\n</body>\r\n</html>\r\n')


def run(*args):
    subprocess.run([str(a) for a in args], check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description='Build a collection of the Russian LibreOffice help pages.')
    parser.add_argument('out_dir')
    parser.add_argument('--help-dir', default=HELP_DIR)
    parser.add_argument('--pages', type=int, default=0, help='at most this many pages (default all)')
    parser.add_argument('--quill', required=True, help='the quill tool of a build')
    args = parser.parse_args()
    if not os.path.isdir(args.help_dir):
        parser.error(f'no help pages in {args.help_dir} (apt-get install libreoffice-help-ru)')

    out = os.path.abspath(args.out_dir)
    src, stage, index, prog = (os.path.join(out, d) for d in ('src', 'stage', 'index', 'prog'))
    for d in (src, stage, index):
        shutil.rmtree(d, ignore_errors=True)
    os.makedirs(os.path.join(src, synthetic.FOLDER))
    os.makedirs(index)
    os.makedirs(prog, exist_ok=True)
    synthetic.copy_sample(src)

    pages = read_pages(args.help_dir, args.pages)
    tree = [synthetic.entry(0, 'h00001.htm', 'Справка LibreOffice')]
    for i, (title, paragraphs) in enumerate(pages, 1):
        name = f'h{i:05d}.htm'
        synthetic.write(os.path.join(src, synthetic.FOLDER, name), page_html(title, paragraphs))
        caption = title.encode('cp1251', errors='replace').decode('cp1251')  # a list is no HTML
        tree.append(synthetic.entry(1, name, caption))
    # The layout names three contents lists; the second and third hold the first page alone.
    for name, lines in (('tree1.lst', tree), ('tree2.lst', tree[:2]), ('tree3.lst', tree[:2])):
        synthetic.write(os.path.join(src, synthetic.FOLDER, name), '\r\n'.join(lines) + '\r\n')

    quill = os.path.abspath(args.quill)
    run(quill, 'recode', src, stage)
    run(quill, 'pack', stage, os.path.join(index, 'XX_bin.dat'))
    run(quill, 'index', '--out', stage, index)
    run(quill, 'pack', stage, os.path.join(prog, 'XX_bin.dat'))
    for d in (src, index):
        shutil.rmtree(d)
    print(f'{len(pages)} pages in {prog}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
