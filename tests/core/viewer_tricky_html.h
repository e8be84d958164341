/*
 * Holds a shared, named set of hand-written HTML pages, each covering markup that is hard to read
 * the way a viewer does. Each entry pairs a label with a UTF-8 literal, and tests convert the
 * literal to Windows-1251 before loading it. Because the array is an inline constexpr variable,
 * every file that includes this header sees one definition. The displayed-text comparison appends
 * these pages to its own cases and traces failures by Name.
 */
#pragma once
// Real-world HTML that a viewer shows: entities, white space, tables, lists, pictures, script and
// style, comments, line breaks, preformatted text, upper-case tags, quoted '>' in attributes.
// UTF-8 here; the tests convert the pages to Windows-1251.
namespace viewertest {

// Name labels a case in failure traces. Html is a null-terminated UTF-8 literal, not yet in the
// code page the pages are read in.
struct TTrickyPage {
    const char *Name;
    const char *Html;
};

// The pages mix well-formed and malformed markup. They include unclosed li items, "&amp" with no
// semicolon, the unknown "&foo;", lone '<' signs and '>' inside quoted attributes. There are also
// a title that repeats the heading, self-closing br forms, CRLF inside text, and tables nested
// inside divs.
inline constexpr TTrickyPage kTrickyPages[] = {
    {"entities", "<p>Тест&nbsp;&laquo;кавычки&raquo; &amp; &#1071;&#x44F; &mdash; A&#150;B &eacute;t&eacute; "
                 "&foo; &amp конец</p>"},
    {"whitespace runs", "<p>  много    пробелов\n\t и\r\nстрок  </p>\n\n<p>\n   второй   абзац\n</p>"},
    {"table", "<table border=1 cellpadding=\"4\"><tr><th>Год</th><th>Событие</th></tr>\n"
              "<tr><td>1703</td><td>Основание <b>Петербурга</b></td></tr>\n<tr><td colspan=2>Итог &ndash; "
              "столица</td></tr></table><p>После таблицы</p>"},
    {"lists", "<ul><li>первый<li>второй</ul><ol type=\"1\"><li>раз</li>\n<li>два <i>и</i> три</li></ol>"
              "<dl><dt>Термин</dt><dd>Определение</dd></dl>"},
    {"images", "<p>до<img src=\"a.gif\" alt=\"картинка\">после <IMG SRC=\"b.gif\" WIDTH=10>ещё</p>"
               "<p align=center><img src='c.gif' alt=\"x > y\"></p><p>подпись</p>"},
    {"script and style", "<html><head><title>Заголовок окна</title><style>p { color: red } /* текст */</style>"
                         "<script>var s = \"<p>нет</p>\";</script></head><body><p>да</p>"
                         "<script type=\"text/javascript\">document.write('x<y');</script><p>конец</p>"
                         "</body></html>"},
    {"comments", "<p>один<!-- скрыто <b>жирно</b> -->два</p><!-- <p>совсем</p> --><p>три<!----> четыре</p>"},
    {"line breaks", "<p>строка<br>вторая<BR/>третья<br />четвёртая</p>"},
    {"preformatted", "<pre>  код\n    отступ\tтаб\n\nпосле пустой</pre><p>обычный</p>"},
    {"upper-case tags", "<P ALIGN=CENTER><B>Жирный</B> <I>курсив</I><FONT FACE=\"Arial\" SIZE=+1>шрифт</FONT></P>"},
    {"quoted > in attributes", "<p title=\"a > b\" class='x>y'>текст</p><a href=\"x.htm\" onclick=\"return a>b\">"
                               "ссылка</a><p style=\"font-family: 'A>B'\">стиль</p>"},
    {"title repeats the text", "<html><head><title>Реформы Петра</title></head><body><h1>Реформы Петра</h1>"
                               "<p>Реформы начались</p></body></html>"},
    {"lone less-than signs", "<p>если a < b и 2<3, то <= верно</p><p>дальше</p>"},
    {"nested tables and divs", "<div>Прямо в div<table><tr><td><table><tr><td>внутри</td></tr></table></td>"
                               "<td>рядом</td></tr></table>хвост</div><center>центр</center>"
                               "<blockquote>цитата</blockquote><hr><p>Ёжик ёлка</p>"},
};

} // namespace viewertest
