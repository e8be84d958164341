#!/usr/bin/env python3
"""Writes a large synthetic collection in the layout of the sample collection, for benchmarks and
load tests: thousands of Russian-like texts of realistic sizes, three contents lists (one of them
20,000 entries long), contents pages, link files of notes, and the sample's rr.txt, struct.txt,
icon, glyphs, cursors and pictures. The tree is UTF-8 with CR LF line ends, like the sample's
sources; convert and pack it with quill:

    python3 make_synthetic.py OUT_DIR [--texts N] [--seed S]
    quill recode OUT_DIR STAGE && quill pack STAGE XX_bin.dat

The same arguments always give the same bytes.
"""
import argparse
import bisect
import html
import itertools
import os
import random
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(os.path.dirname(HERE), 'archive')
FOLDER = 'Works'
BIG_LIST_ENTRIES = 20000
MIN_TEXT_SIZE = 5000  # characters, so bytes once in Windows-1251
MAX_TEXT_SIZE = 60000

# Words roughly in order of frequency in Russian academic prose; weights follow Zipf's law by rank.
WORDS = '''
и в не на что с по как это к а из о от для за то так же или но при до его их также она они
он мы быть был была были может можно этого этой этих который которая которые которых этом
все все всех только уже ещё если когда где чтобы более между после через под над без даже
очень того тем том один одна два три время год года лет работа работы работе человек человека
люди людей жизнь жизни дело делу вопрос вопроса вопросы случае случаев развитие развития
общество общества государство государства система системы процесс процесса процессе часть
части форма формы основе основные основных важно важную главный главное первый первые новый
новые новых большой большое большинство значение значения является являются имеет имеют
следует необходимо позволяет связан связано связи условия условиях результате результаты
также однако поэтому например прежде всего кроме того таким образом вместе тем итоге наконец
история истории исторический литература литературы язык языка слово слова текст текста
автор автора произведение произведения герой героя образ образа роман романа поэзии поэт
экономика экономики рынок рынка цена цены спрос предложение деньги денег доход доходы
предприятие предприятия труд труда право права закон закона норма нормы суд суда договор
договора собственность ответственность гражданин граждан власть власти реформа реформы
страна страны россия россии народ народа война войны мир мира век века период периода
природа природы энергия энергии сила силы тело тела вещество вещества вода воды свет света
клетка клетки организм организмы растение растения животные среда среды вид видов
теория теории метод метода методы анализ анализа исследование исследования опыт опыта
наука науки знание знания понятие понятия задача задачи цель цели смысл смысла точки зрения
школа школы ученик ученики учитель учителя обучение обучения урок урока игра игры ребёнок детей
память памяти внимание мышление личность личности поведение поведения группа группы
культура культуры искусство искусства традиция традиции религия церковь общины семья семьи
город города деревня земля земли хозяйство хозяйства производство производства промышленность
торговля торговли транспорт дорога дороги река реки море моря климат погода давление
число числа величина величины отношение формула закономерность пример примеры таблица рисунок
рассмотрим рассматривается показывает показано отметить подчеркнуть заметить объяснить
определить сравнить выделить изучить понять описать доказать утверждать считать считается
называют называется принято относится относятся зависит определяется возникает приводит
различные различных разных отдельных многие многих некоторые некоторых каждый каждого
современный современной современных древний древней новое старое общий общей общие частный
социальный социальной экономический экономической политический политической правовой
научный научной физический физической химический биологический природный естественный
русский русской русских европейский мировой государственный местный личный общественный
высокий низкий длинный короткий сильный слабый простой сложный быстрый медленный широкий
главным образом в частности в целом с одной стороны с другой стороны по мнению
'''.split()

SUBJECTS = ['История', 'Литература', 'Языкознание', 'Педагогика', 'Психология', 'Экономика', 'Право',
            'Социология', 'Философия', 'Физика', 'Химия', 'Биология', 'География', 'Математика', 'Экология']
KINDS = ['Реферат', 'Доклад', 'Курсовая работа', 'Контрольная работа', 'Эссе']
HEADINGS = ['Введение', 'Основные понятия', 'История вопроса', 'Современное состояние', 'Анализ',
            'Практическая часть', 'Обсуждение', 'Выводы', 'Заключение']


class Words:
    def __init__(self, rng):
        self.rng = rng
        self.words = WORDS
        weights = [1.0 / (rank + 8) for rank in range(len(WORDS))]
        self.cum = list(itertools.accumulate(weights))

    def take(self, n):
        return self.rng.choices(self.words, cum_weights=self.cum, k=n)

    def sentence(self):
        words = self.take(self.rng.randint(6, 24))
        for i in range(2, len(words) - 2):
            if self.rng.random() < 0.07:
                words[i] += ','
        words[0] = words[0][:1].upper() + words[0][1:]
        end = self.rng.random()
        return ' '.join(words) + ('.' if end < 0.95 else '?' if end < 0.98 else '!')

    def paragraph(self):
        return ' '.join(self.sentence() for _ in range(self.rng.randint(3, 9)))

    def phrase(self, lo, hi):
        text = ' '.join(w for w in self.take(self.rng.randint(lo, hi)) if len(w) > 2)
        return text[:1].upper() + text[1:] if text else 'Без названия'


def shown_length(page):
    body = re.sub(r'(?is)<head>.*?</head>', '', page)
    body = html.unescape(re.sub(r'<[^>]*>', ' ', body))
    return len(re.sub(r'\s+', ' ', body).strip())


def make_text(words, rng, title, kind, subject, target):
    parts = ['<html>', '<head>',
             '<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">',
             f'<title>{title}</title>', '<link rel="stylesheet" type="text/css" href="style.css">',
             '</head>', '<body>', f'<p class="kind">{kind} ({subject.lower()})</p>', f'<h1>{title}</h1>']
    size = sum(len(p) for p in parts)
    chapter = 0
    while size < target:
        chapter += 1
        heading = HEADINGS[min(chapter - 1, len(HEADINGS) - 1)] if chapter <= 2 or rng.random() < 0.5 \
            else f'Глава {chapter - 1}. {words.phrase(2, 5)}'
        block = [f'<h2>{heading}</h2>']
        for _ in range(rng.randint(2, 6)):
            block.append(f'<p>{words.paragraph()}</p>')
        roll = rng.random()
        if roll < 0.25:
            cols = rng.randint(2, 4)
            rows = [('<tr>' + ''.join(f'<th>{words.phrase(1, 2)}</th>' for _ in range(cols)) + '</tr>')]
            for _ in range(rng.randint(3, 8)):
                cells = [words.phrase(1, 3)] + [str(rng.randint(1, 2000)) for _ in range(cols - 1)]
                rows.append('<tr>' + ''.join(f'<td>{c}</td>' for c in cells) + '</tr>')
            block.append('<table>\n' + '\n'.join(rows) + '\n</table>')
        elif roll < 0.45:
            items = ''.join(f'<li>{words.phrase(3, 10).lower()};</li>\n' for _ in range(rng.randint(3, 6)))
            block.append(f'<ul>\n{items}</ul>')
        elif roll < 0.5:
            block.append(f'<p><b>{words.sentence()}</b> <i>{words.sentence()}</i></p>')
        block_size = sum(len(p) + 2 for p in block)
        if size + block_size > MAX_TEXT_SIZE - 40 and size >= MIN_TEXT_SIZE:
            break
        parts += block
        size += block_size
    parts += ['</body>', '</html>']
    return '\r\n'.join(parts) + '\r\n'


def text_size(rng):
    # 5 to 60 KB, most texts small: a log-uniform draw.
    return int(MIN_TEXT_SIZE * ((MAX_TEXT_SIZE / MIN_TEXT_SIZE) ** rng.random()))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write(text)


def copy_sample(out):
    for name in ('rr.txt', 'struct.txt', 'MAINICON.ico'):
        shutil.copy(os.path.join(SAMPLE, name), os.path.join(out, name))
    for folder in ('Glyphs', 'Cursors', os.path.join(FOLDER, 'img')):
        shutil.copytree(os.path.join(SAMPLE, folder), os.path.join(out, folder), dirs_exist_ok=True)
    for name in ('comment.gif', 'style.css', 'pictures.lst'):
        shutil.copy(os.path.join(SAMPLE, FOLDER, name), os.path.join(out, FOLDER, name))


def entry(depth, path, caption):
    return '\t' * depth + FOLDER + '\\' + path + ';' + caption


def contents_page(name, title, links):
    items = '\r\n'.join(f'<li><a href="{f}">{t}</a></li>' for f, t in links)
    page = ('<html>\r\n<head>\r\n<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">\r\n'
            f'<title>{title}</title>\r\n</head>\r\n<body>\r\n<h1>{title}</h1>\r\n<ol>\r\n{items}\r\n</ol>\r\n'
            '</body>\r\n</html>\r\n')
    return name, page


def main():
    parser = argparse.ArgumentParser(description='Write a synthetic collection source tree.')
    parser.add_argument('out_dir')
    parser.add_argument('--texts', type=int, default=2000, help='number of texts (default 2000)')
    parser.add_argument('--seed', type=int, default=1, help='random seed (default 1)')
    args = parser.parse_args()
    if args.texts < 1:
        parser.error('--texts must be at least 1')

    rng = random.Random(args.seed)
    words = Words(rng)
    out = os.path.abspath(args.out_dir)
    works = os.path.join(out, FOLDER)
    os.makedirs(works, exist_ok=True)
    copy_sample(out)

    texts = []  # (file, title, subject, kind)
    titles = set()
    pictures = sorted(os.listdir(os.path.join(SAMPLE, FOLDER, 'img')))
    for i in range(1, args.texts + 1):
        subject = SUBJECTS[rng.randrange(len(SUBJECTS))]
        kind = KINDS[rng.randrange(len(KINDS))]
        title = words.phrase(3, 8)
        while title in titles:
            title += ' ' + words.take(1)[0]
        titles.add(title)
        name = f't{i:05d}.htm'
        page = make_text(words, rng, title, kind, subject, text_size(rng))
        if i % 11 == 0:
            pic = pictures[i % len(pictures)]
            page = page.replace('</h1>', f'</h1>\r\n<p class="pic"><img src="img/{pic}" alt="{title}"></p>', 1)
        if i % 13 == 0 and i > 1:
            other = f't{rng.randint(1, i - 1):05d}.htm'
            page = page.replace('</body>', f'<p>См. также <a href="{other}">работу по смежной теме</a>.</p>\r\n</body>', 1)
        write(os.path.join(works, name), page)
        if i % 7 == 0:
            length = shown_length(page)
            notes = []
            for _ in range(rng.randint(2, 5)):
                start = rng.randrange(0, max(1, int(length * 0.9)))
                end = min(length - 1, start + rng.randint(3, 60))
                notes.append(f'{start};{end};{words.sentence()}')
            if i % 49 == 0:  # what hand-made link files hold too: a heading, a position in words
                notes[:0] = ['Примечания', f'около {rng.randint(1, 900)};{rng.randint(1, 900)};{words.sentence()}']
            write(os.path.join(works, name[:-4] + '.txt'), '\r\n'.join(notes) + '\r\n')
        texts.append((name, title, subject, kind))

    # Section 1: by subject, then by kind, then the texts, some with chapters.
    by_subject = {}
    for t in texts:
        by_subject.setdefault(t[2], []).append(t)
    pages = [contents_page('ogl_syn1.htm', 'Раздел 1: по предметам', [(t[0], t[1]) for t in texts[:200]]),
             contents_page('ogl_syn2.htm', 'Раздел 2: по видам работ', [(t[0], t[1]) for t in texts[200:400]]),
             contents_page('ogl_syn3.htm', 'Раздел 3: большой указатель', [(t[0], t[1]) for t in texts[400:600]])]
    tree1 = [entry(0, 'ogl_syn1.htm', 'Раздел 1: по предметам')]
    for subject in SUBJECTS:
        group = by_subject.get(subject, [])
        if not group:
            continue
        tree1.append(entry(0, group[0][0], subject))
        for kind in KINDS:
            of_kind = [t for t in group if t[3] == kind]
            if not of_kind:
                continue
            tree1.append(entry(1, of_kind[0][0], f'{kind}: {subject.lower()}'))
            for name, title, _, _ in of_kind:
                tree1.append(entry(2, name, title))
                if rng.random() < 0.1:
                    for ch in range(1, rng.randint(2, 5)):
                        tree1.append(entry(3, f'{name}={ch * 800}', f'Глава {ch}; {words.phrase(2, 4)}'))

    # Section 2: by kind, flat texts under alphabetical groups.
    tree2 = [entry(0, 'ogl_syn2.htm', 'Раздел 2: по видам работ')]
    for kind in KINDS:
        of_kind = sorted((t for t in texts if t[3] == kind), key=lambda t: t[1])
        if not of_kind:
            continue
        tree2.append(entry(0, of_kind[0][0], kind))
        letter = None
        for name, title, _, _ in of_kind:
            if title[0] != letter:
                letter = title[0]
                tree2.append(entry(1, name, f'На букву {letter}'))
            tree2.append(entry(2, name, title))

    # Section 3: exactly 20,000 entries for the tree benchmarks, four levels deep: groups of 10
    # parts of 5 chapters of 7 texts.
    def depths():
        while True:
            yield 0
            for _ in range(10):
                yield 1
                for _ in range(5):
                    yield 2
                    yield from itertools.repeat(3, 7)

    tree3 = [entry(0, 'ogl_syn3.htm', 'Раздел 3: большой указатель')]
    group = 0
    for k, depth in enumerate(itertools.islice(depths(), BIG_LIST_ENTRIES - 1)):
        name, title, subject, _ = texts[k % len(texts)]
        if depth == 0:
            group += 1
        caption = f'Группа {group}: {subject.lower()}' if depth == 0 else f'{title} ({k + 1})'
        scroll = f'={(k % 5) * 300}' if depth == 3 and k % 5 else ''
        tree3.append(entry(depth, name + scroll, caption))

    for name, lines in (('tree1.lst', tree1), ('tree2.lst', tree2), ('tree3.lst', tree3)):
        write(os.path.join(works, name), '\r\n'.join(lines) + '\r\n')
    for name, page in pages:
        write(os.path.join(works, name), page)
    print(f'{len(texts)} texts, contents of {len(tree1)}, {len(tree2)} and {len(tree3)} entries in {out}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
