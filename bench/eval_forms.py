#!/usr/bin/env python3
"""Measures the search by word forms on a collection of real Russian pages that the reader has
never seen (collection/tools/make_help_collection.py). Query words are picked at random among the
collection's words, each typed in a form other than its commonest one. For each word:

  relevant  the texts holding any form of the word, judged by Hunspell's Russian dictionary
            (hunspell -d ru_RU -s: the keywords that share the word's dictionary stem), not by the
            stemmer under test;
  listed    what `quill search --forms` lists; beside it the exact whole-word search
            (`--whole-word`) and the default search (parts of words).

It prints per word and in total: recall (listed and relevant / relevant), precision (listed and
relevant / listed) and whether the forms search lists every text the whole-word search lists.

    python3 bench/eval_forms.py PROGRAM_DIR --quill build/bin/quill [--words 30] [--seed 1]
"""
import argparse
import collections
import random
import re
import subprocess
import sys

CYRILLIC = re.compile('^[а-яё]+$')


def quill_cat(quill, program, member):
    archive = f'{program}/XX_bin.dat'
    return subprocess.run([quill, 'cat', archive, member], check=True, capture_output=True).stdout.decode('cp1251')


def read_index(quill, program):
    """keyword -> set of text numbers; file name -> text number."""
    keywords = {}
    for line in quill_cat(quill, program, 'Works\\XX_keywords.idx').split('\r\n'):
        if '\t:' not in line:
            continue
        word, numbers = line.split('\t', 1)
        keywords[word] = {int(n) for n in numbers.split(':')[1:]}
    files = {}
    for number, line in enumerate(quill_cat(quill, program, 'Works\\XX_files.idx').split('\r\n'), 1):
        if line:
            files[line.split('#:#')[0]] = number
    return keywords, files


def dictionary_stems(words):
    """word -> set of its stems in Hunspell's Russian dictionary (empty for a word it does not know)."""
    out = subprocess.run(['hunspell', '-d', 'ru_RU', '-s', '-i', 'utf-8'], input='\n'.join(words) + '\n',
                         check=True, capture_output=True, text=True).stdout
    stems = collections.defaultdict(set)
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2:
            stems[parts[0]].add(parts[1])
    return stems


def search(quill, program, options, word, files):
    out = subprocess.run([quill, 'search', *options, program, word], check=True, capture_output=True,
                         text=True).stdout
    return {files[line.split('\t')[0]] for line in out.splitlines() if line}


def main():
    parser = argparse.ArgumentParser(description='Measure the search by word forms.')
    parser.add_argument('program')
    parser.add_argument('--quill', required=True)
    parser.add_argument('--words', type=int, default=30)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--min-texts', type=int, default=5, help='a word must be in this many texts')
    args = parser.parse_args()

    keywords, files = read_index(args.quill, args.program)
    cyrillic = sorted(w for w in keywords if CYRILLIC.match(w))
    stems = dictionary_stems(cyrillic)
    forms = collections.defaultdict(set)  # dictionary stem -> the keywords that are its forms
    for word in cyrillic:
        for stem in stems.get(word, ()):
            forms[stem].add(word)

    def texts_of(stem):
        return set().union(*(keywords[w] for w in forms[stem]))

    # A word: a dictionary stem of four letters or more with three forms or more in the collection,
    # in enough texts. Typed in a form that belongs to that stem alone and is not its commonest.
    candidates = []
    for stem, words in sorted(forms.items()):
        if len(stem) < 4 or len(words) < 3 or len(texts_of(stem)) < args.min_texts:
            continue
        by_use = sorted(words, key=lambda w: (-len(keywords[w]), w))
        typed = [w for w in by_use[1:] if stems[w] == {stem} and len(w) >= 3]
        if typed:
            candidates.append((stem, typed))
    rng = random.Random(args.seed)
    chosen = rng.sample(candidates, min(args.words, len(candidates)))

    totals = collections.Counter()
    print(f'{len(files)} texts, {len(keywords)} keywords, {len(candidates)} words to choose from, seed {args.seed}')
    print(f'{"word":<20}{"typed":<22}{"relevant":>9}{"forms":>7}{"right":>7}{"whole":>7}{"parts":>7}  missed / wrong')
    for stem, typed in sorted(chosen):
        word = rng.choice(typed)
        relevant = texts_of(stem)
        listed = search(args.quill, args.program, ['--forms'], word, files)
        whole = search(args.quill, args.program, ['--whole-word'], word, files)
        parts = search(args.quill, args.program, [], word, files)
        right = listed & relevant
        totals['relevant'] += len(relevant)
        totals['listed'] += len(listed)
        totals['right'] += len(right)
        totals['whole'] += len(whole & relevant)
        totals['parts'] += len(parts & relevant)
        totals['whole not in forms'] += len(whole - listed)
        missed = sorted({w for w in forms[stem] if keywords[w] & (relevant - listed)})
        wrong_words = sorted({w for w, t in keywords.items() if t & (listed - relevant) and
                              len(w) >= 3 and w[:2] == word[:2]})
        print(f'{stem:<20}{word:<22}{len(relevant):>9}{len(listed):>7}{len(right):>7}{len(whole & relevant):>7}'
              f'{len(parts & relevant):>7}  {" ".join(missed[:4])} / {" ".join(wrong_words[:4])}')

    def share(a, b):
        return 100.0 * totals[a] / totals[b] if totals[b] else 0.0

    print()
    print(f'forms search: recall {share("right", "relevant"):.1f} %, precision {share("right", "listed"):.1f} %')
    print(f'whole-word search: recall {share("whole", "relevant"):.1f} %')
    print(f'default search (parts of words): recall {share("parts", "relevant"):.1f} %')
    print(f'texts the whole-word search lists and the forms search does not: {totals["whole not in forms"]}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
