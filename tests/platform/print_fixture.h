#pragma once
// Printing tests: a printer list of our own, texts built in code, and what poppler reads back from
// a PDF (pdfinfo, pdftotext).
#include "core/text/codepage.h"

#include "platform/print/printer_provider.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace printtest {

// Printers as a test wants them: installed or not, the default one reachable or not. The default
// printer writes a PDF file on A4 with 5 mm the printer cannot reach at each edge.
class TFakePrinters : public platform::TPrinterProvider {
public:
    QStringList Names = {QStringLiteral("Test printer")};
    bool Reachable = true;
    QString File;
    QMarginsF MarginsMm{5, 5, 5, 5};
    mutable int Asked = 0;

    QStringList PrinterNames() const override { return Names; }
    std::unique_ptr<QPrinter> DefaultPrinter() const override {
        ++Asked;
        if (!Reachable)
            return nullptr;
        return platform::TPdfPrinters(File, QPageSize(QPageSize::A4), MarginsMm).DefaultPrinter();
    }
};

inline QString Run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PdfPageCount(const QString &file) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of pages first to last (all when 0), as pdftotext reads it.
inline QString PdfText(const QString &file, int first = 0, int last = 0) {
    QStringList args = {QStringLiteral("-layout")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    args << file << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), args);
}

// A text of `sections` pages: each section starts a page and names itself ("Раздел N").
inline QString SectionsHtml(int sections) {
    QString html = QStringLiteral("<html><body>");
    for (int i = 1; i <= sections; ++i) {
        html += QStringLiteral("<p%1>Раздел %2</p><p>Текст раздела %2: съешь же ещё этих мягких французских булок.</p>")
                    .arg(i > 1 ? QStringLiteral(" style=\"page-break-before: always\"") : QString())
                    .arg(i);
    }
    return html + QStringLiteral("</body></html>");
}

// A long text that breaks into pages by itself.
inline QString LongHtml(int paragraphs) {
    QString html = QStringLiteral("<html><body><h1>Длинный реферат</h1>");
    for (int i = 1; i <= paragraphs; ++i)
        html += QStringLiteral("<p>Абзац %1. Время Петра I принято называть эпохой перелома. За четверть века страна "
                               "получила регулярную армию и флот, новую столицу, новое устройство управления и даже "
                               "новый календарь.</p>")
                    .arg(i);
    return html + QStringLiteral("</body></html>");
}

// A printable text with its notes after the rule, Windows-1251 as a collection stores it.
inline std::string NotesHtml() {
    return core::Utf8ToCp1251("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                              "charset=windows-1251\"></head><body><h1>Реформы Петра</h1><p>Основной текст "
                              "работы.</p><hr><sup>1</sup>Первое примечание.<br><sup>2</sup>Второе "
                              "примечание.<br></BODY></HTML>");
}

} // namespace printtest
