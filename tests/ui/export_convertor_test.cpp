// The export dialog flow with the dialog and the question driven by the test: the target name
// under each filter, the overwrite question and its No, the folder memory over two exports, and
// the whole "exporttext" on a prepared document. The word processor is a stand-in here; the real
// one is tried in tests/tools/test_export.py.
#include "test_app.h"

#include "core/archive/content_source.h"
#include "core/text/codepage.h"

#include "ui/export/convertor.h"
#include "ui/export/export_text.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <deque>
#include <gtest/gtest.h>

namespace {

// Writes a small file instead of converting, and remembers what it was asked.
class TFakeOffice : public platform::TDocumentConverter {
public:
    // IsAvailable lets a test switch the converter off; the convertor must then return
    // UnavailableMessage without showing a dialog.
    bool Available() const override { return IsAvailable; }
    QString UnavailableMessage() const override { return QStringLiteral("install LibreOffice Writer"); }
    // The first test expects one call right after Make, before Convert opens any dialog.
    void Prestart() override { ++Prestarts; }
    // Records the HTML content, the target and the format of every call, failing calls included,
    // so tests can see what reached the converter.
    platform::TOfficeResult Convert(const QString &html, const QString &target, core::TExportFormat format) override {
        QFile in(html);
        in.open(QIODevice::ReadOnly);
        Html = QString::fromUtf8(in.readAll());
        Targets << target;
        Formats.push_back(format);
        // A non-empty Failure makes the call fail with that text, and no target file is written.
        if (!Failure.isEmpty())
            return {false, Failure};
        QFile out(target);
        out.open(QIODevice::WriteOnly);
        // Nine bytes, which the overwrite test checks as the size of the replaced file.
        out.write("converted");
        return {true, {}};
    }

    bool IsAvailable = true;
    QString Failure;
    int Prestarts = 0;
    QString Html;
    QStringList Targets;
    std::vector<core::TExportFormat> Formats;
};

// One dialog step of the user: what the dialog showed, then the filter and the name they give.
struct TStep {
    // The index is 1-based into the dialog's name filters, which the first test shows in the order
    // Word, RTF, text.
    int Filter = 1; // 1..3; 0 cancels
    QString Name;   // typed into the name field
};

class ExportDialogTest : public ::testing::Test {
protected:
    // Each test gets fresh Documents and out folders under a temporary root, plus an empty source
    // file. ShownMessages is cleared so messages left by an earlier test cannot reach the
    // ExportText checks.
    ExportDialogTest() {
        TestApp();
        ShownMessages().clear();
        QDir(m_root.path()).mkpath(QStringLiteral("Documents"));
        QDir(m_root.path()).mkpath(QStringLiteral("out"));
        m_source = Path(QStringLiteral("hist01.htm"));
        // Opening for writing creates the empty file, and the temporary QFile closes it at once.
        QFile(m_source).open(QIODevice::WriteOnly);
    }

    QString Path(const QString &name) const { return QDir(m_root.path()).filePath(name); }
    QString Documents() const { return Path(QStringLiteral("Documents")); }

    // A convertor whose dialog runs the steps and whose question gives the answers, in order.
    std::unique_ptr<ui::TConvertor> Make() {
        // Every convertor made in one test shares m_office and m_folders, so recorded calls and
        // the folder memory carry over from one convertor to the next.
        auto c = std::make_unique<ui::TConvertor>(m_office, m_folders);
        c->SetDocumentsFolder(Documents());
        c->SetRunDialog([this](QFileDialog &dialog) { return Run(dialog); });
        // Answers are taken from m_answers in order; a question with none left fails the test and
        // is answered with Cancel.
        c->SetAsk([this](QWidget *, const QString &text) {
            Questions << text;
            EXPECT_FALSE(m_answers.empty()) << "an unexpected question";
            if (m_answers.empty())
                return QMessageBox::Cancel;
            const auto a = m_answers.front();
            m_answers.pop_front();
            return a;
        });
        return c;
    }

    bool Run(QFileDialog &dialog) {
        // The dialog's state is recorded before the step changes anything, so tests see the
        // proposed folder, name and filter.
        Shown.push_back({dialog.directory().absolutePath(), dialog.selectedFiles().value(0),
                         dialog.selectedNameFilter(), dialog.nameFilters(),
                         dialog.testOption(QFileDialog::DontUseNativeDialog)});
        // Running out of steps fails the test and acts like a cancel.
        EXPECT_FALSE(m_steps.empty()) << "an unexpected dialog";
        if (m_steps.empty())
            return false;
        const TStep step = m_steps.front();
        m_steps.pop_front();
        // A filter of 0 rejects the dialog, the user's cancel.
        if (step.Filter == 0) {
            dialog.reject();
            return false;
        }
        // The filter first, then the name: Qt's dialog would otherwise adjust a typed extension.
        dialog.selectNameFilter(dialog.nameFilters().value(step.Filter - 1));
        dialog.selectFile(step.Name);
        static_cast<QDialog &>(dialog).accept(); // QFileDialog's own accept, through the public slot
        // Reports the dialog's own result after accept instead of assuming it was accepted.
        return dialog.result() == QDialog::Accepted;
    }

    struct TShown {
        QString Directory, File, Filter;
        QStringList Filters;
        bool NonNative = false;
    };

    // Removed together with its contents when the fixture is destroyed.
    QTemporaryDir m_root;
    QString m_source;
    TFakeOffice m_office;
    core::TExportFolders m_folders;
    std::deque<TStep> m_steps;
    std::deque<QMessageBox::StandardButton> m_answers;
    // One entry for each dialog shown, in the order shown.
    std::vector<TShown> Shown;
    QStringList Questions;
};

TEST_F(ExportDialogTest, firstDialog_documentsFolder_proposedName_threeFilters_nonNative) {
    m_steps = {{1, Path(QStringLiteral("out/report"))}};
    auto c = Make();
    EXPECT_EQ(m_office.Prestarts, 1) << "the office comes up while the dialog is open";
    // An empty result here means the export ended without a message; the failure tests show a
    // non-empty one.
    EXPECT_TRUE(c->Convert(m_source).isEmpty());
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Directory, Documents());
    // The proposed name is the source file name without its .htm extension.
    EXPECT_EQ(QFileInfo(Shown[0].File).fileName(), QStringLiteral("hist01"));
    EXPECT_EQ(Shown[0].Filters,
              (QStringList{QStringLiteral("Файлы Microsoft Word (*.doc)"), QStringLiteral("Файлы RTF (*.rtf)"),
                           QStringLiteral("Текстовые файлы (*.txt)")}));
    EXPECT_EQ(Shown[0].Filter, Shown[0].Filters[0]);
    EXPECT_TRUE(Shown[0].NonNative);
    // The typed name has no extension, so the .doc of the chosen Word filter is added.
    EXPECT_EQ(m_office.Targets, QStringList{Path(QStringLiteral("out/report.doc"))});
    EXPECT_EQ(c->Target(), Path(QStringLiteral("out/report.doc")));
}

TEST_F(ExportDialogTest, typedExtensionChoosesTheFormat_elseTheFilter_table) {
    struct Case {
        const char *name;
        TStep step;
        QString target;
        core::TExportFormat format;
    };
    // A typed .doc, .rtf or .txt picks that format whatever the filter. Any other extension is
    // replaced by the filter's, so e.odt under RTF becomes e.rtf. A name without an extension gets
    // the filter's extension.
    const Case cases[] = {
        {".doc typed under the RTF filter",
         {2, Path(QStringLiteral("out/a.doc"))},
         Path(QStringLiteral("out/a.doc")),
         core::TExportFormat::Doc},
        {".rtf typed under the Word filter",
         {1, Path(QStringLiteral("out/b.rtf"))},
         Path(QStringLiteral("out/b.rtf")),
         core::TExportFormat::Rtf},
        {".txt typed under the RTF filter",
         {2, Path(QStringLiteral("out/d.txt"))},
         Path(QStringLiteral("out/d.txt")),
         core::TExportFormat::Txt},
        {"another extension under the RTF filter",
         {2, Path(QStringLiteral("out/e.odt"))},
         Path(QStringLiteral("out/e.rtf")),
         core::TExportFormat::Rtf},
        {"no extension under the text filter",
         {3, Path(QStringLiteral("out/c"))},
         Path(QStringLiteral("out/c.txt")),
         core::TExportFormat::Txt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_steps = {c.step};
        auto convertor = Make();
        EXPECT_TRUE(convertor->Convert(m_source).isEmpty());
        // Targets keeps growing across the cases because m_office is shared, so only the last
        // entry belongs to this case.
        ASSERT_FALSE(m_office.Targets.isEmpty());
        EXPECT_EQ(m_office.Targets.back(), c.target);
        EXPECT_EQ(m_office.Formats.back(), c.format);
        // The fake writes the target itself, so the file's existence shows that Convert reached
        // it.
        EXPECT_TRUE(QFileInfo::exists(c.target));
    }
}

TEST_F(ExportDialogTest, existingTarget_noShowsTheDialogAgainWithTheSameName_thenAnotherName) {
    // An existing empty report.rtf makes "report" under the RTF filter collide with it.
    QFile(Path(QStringLiteral("out/report.rtf"))).open(QIODevice::WriteOnly);
    m_steps = {{2, Path(QStringLiteral("out/report"))}, {2, Path(QStringLiteral("out/other"))}};
    // There is only one answer, so a second question would fail the test through the Ask lambda.
    m_answers = {QMessageBox::No};
    auto c = Make();
    EXPECT_TRUE(c->Convert(m_source).isEmpty());
    EXPECT_EQ(Questions, QStringList{QStringLiteral("Файл с таким именем уже существует. Хотите заменить его?")});
    ASSERT_EQ(Shown.size(), 2u);
    // The dialog comes back with the name as typed, without the added extension, and with the same
    // filter.
    EXPECT_EQ(Shown[1].File, Path(QStringLiteral("out/report"))) << "the name the user gave, as given";
    EXPECT_EQ(Shown[1].Filter, Shown[1].Filters[1]);
    EXPECT_EQ(m_office.Targets, QStringList{Path(QStringLiteral("out/other.rtf"))});
    QFile kept(Path(QStringLiteral("out/report.rtf")));
    kept.open(QIODevice::ReadOnly);
    // Answering No leaves the existing file empty.
    EXPECT_TRUE(kept.readAll().isEmpty()) << "the existing file is untouched";
}

TEST_F(ExportDialogTest, existingTarget_yesReplaces_cancelEndsWithNothing) {
    QFile(Path(QStringLiteral("out/r.doc"))).open(QIODevice::WriteOnly);
    m_steps = {{1, Path(QStringLiteral("out/r"))}};
    // Cancel ends the export with nothing converted; only one step is queued, so showing the
    // dialog again would fail the test.
    m_answers = {QMessageBox::Cancel};
    EXPECT_TRUE(Make()->Convert(m_source).isEmpty());
    EXPECT_TRUE(m_office.Targets.isEmpty());

    m_steps = {{1, Path(QStringLiteral("out/r"))}};
    m_answers = {QMessageBox::Yes};
    EXPECT_TRUE(Make()->Convert(m_source).isEmpty());
    EXPECT_EQ(m_office.Targets, QStringList{Path(QStringLiteral("out/r.doc"))});
    // 9 is the length of "converted", so the empty file was replaced.
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("out/r.doc"))).size(), 9);
}

TEST_F(ExportDialogTest, twoExportsInOneRun_secondStartsInTheFolderChosenFirst) {
    m_steps = {{1, Path(QStringLiteral("out/first"))}};
    EXPECT_TRUE(Make()->Convert(m_source).isEmpty());
    // A bare name with no folder resolves in the dialog's starting folder, which is out after the
    // first export.
    m_steps = {{3, QStringLiteral("second")}};
    EXPECT_TRUE(Make()->Convert(m_source).isEmpty());
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].Directory, Documents());
    // The second dialog starts in the folder chosen in the first, not in Documents.
    EXPECT_EQ(Shown[1].Directory, Path(QStringLiteral("out")));
    EXPECT_EQ(m_office.Targets,
              (QStringList{Path(QStringLiteral("out/first.doc")), Path(QStringLiteral("out/second.txt"))}));
    // m_folders still reports Documents as the personal folder taken, although later dialogs
    // started elsewhere.
    EXPECT_EQ(QString::fromStdString(m_folders.PersonalFolderTaken().string()), Documents());
}

TEST_F(ExportDialogTest, cancelledOrMissingFolder_nothingConverted_noMessage) {
    m_steps = {{0, {}}};
    EXPECT_TRUE(Make()->Convert(m_source).isEmpty());
    // A folder that does not exist ends the export with nothing converted and an empty result.
    m_steps = {{1, Path(QStringLiteral("no-such-folder/x"))}};
    EXPECT_TRUE(Make()->Convert(m_source).isEmpty());
    EXPECT_TRUE(m_office.Targets.isEmpty());
}

TEST_F(ExportDialogTest, officeMissingOrFailing_theMessageComesBack) {
    m_office.IsAvailable = false;
    // With no converter the message comes back and no dialog is opened.
    EXPECT_EQ(Make()->Convert(m_source), QStringLiteral("install LibreOffice Writer"));
    EXPECT_TRUE(Shown.empty()) << "no dialog without a word processor";
    m_office.IsAvailable = true;
    m_office.Failure = QStringLiteral("LibreOffice Writer не записал файл; экспорт не выполнен.");
    m_steps = {{1, Path(QStringLiteral("out/x"))}};
    // The converter's failure text is returned unchanged.
    EXPECT_EQ(Make()->Convert(m_source), m_office.Failure);
}

TEST_F(ExportDialogTest, exportText_preparedDocumentReachesTheOffice_temporaryFilesGone) {
    core::TMemoryContentSource source;
    // The folder and texts are passed through Utf8ToCp1251 before they are added to the source.
    const std::string folder = core::Utf8ToCp1251("Работы\\");
    source.Add(folder + "hist01.htm",
               core::Utf8ToCp1251("<html><head><meta charset=windows-1251></head><body><p>Пётр</p>"
                                  "<img src=\"img/a.gif\"></body></html>"));
    // The note line in the .txt beside the .htm reappears in the prepared HTML after a rule, with
    // a superscript number.
    source.Add(folder + "hist01.txt", core::Utf8ToCp1251("1;2;Примечание\r\n"));
    source.Add(folder + "img\\a.gif", "GIF89a");
    const QString temp = Path(QStringLiteral("temp"));
    QDir().mkpath(temp);

    // The fields left empty here are either unused by this test or set on the next two lines.
    ui::TExportContext context{source, folder, {}, temp, m_office, m_folders, nullptr, {}, {}, {}};
    context.RunDialog = [this](QFileDialog &dialog) { return Run(dialog); };
    context.DocumentsFolder = Documents();
    m_steps = {{2, Path(QStringLiteral("out/hist"))}};
    // The text is asked for as "Works\\hist01.htm" while its content sits under the context's
    // folder. The RTF filter with no typed extension gives hist.rtf, and that path is the result.
    EXPECT_EQ(ui::ExportText(context, "Works\\hist01.htm"), Path(QStringLiteral("out/hist.rtf")));
    EXPECT_TRUE(ShownMessages().isEmpty());
    // In the prepared HTML the charset becomes utf-8, the image becomes an inline data URI and the
    // note follows an hr.
    EXPECT_EQ(m_office.Html, QStringLiteral("<html><head><meta charset=utf-8></head><body><p>Пётр</p>"
                                            "<img src=\"data:image/gif;base64,R0lGODlh\"><hr><sup>1</sup>"
                                            "Примечание\r<br></BODY></HTML>\r\n"));
    // Hidden files are counted too: every temporary file must be gone after a successful export.
    EXPECT_TRUE(QDir(temp).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    m_office.Failure = QStringLiteral("сбой");
    m_steps = {{2, Path(QStringLiteral("out/hist2"))}};
    // On a converter failure ExportText returns empty, shows the converter's text once and still
    // empties the temp folder.
    EXPECT_TRUE(ui::ExportText(context, "Works\\hist01.htm").isEmpty());
    EXPECT_EQ(ShownMessages(), QStringList{QStringLiteral("сбой")});
    EXPECT_TRUE(QDir(temp).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    ShownMessages().clear();
    // A text the source does not hold gives an empty result and one message naming the file.
    EXPECT_TRUE(ui::ExportText(context, "Works\\missing.htm").isEmpty());
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_TRUE(ShownMessages()[0].contains(QStringLiteral("missing.htm")));
}

} // namespace
