// Export through LibreOffice Writer, side by side in one run: the office's own command-line
// conversion of the prepared file (soffice --convert-to, a profile made beforehand) against the
// reader's converter, whose first export starts the office it keeps and whose later exports in
// the same run go to that office. Each round makes a new converter, as a new run of the reader
// does. The prepared file is the sample collection's eco01.htm with its notes and picture.
//
//   bench_office_export [PROGRAM_DIR] [ROUNDS] [LATER]   (defaults: ../bin 3 5)
//
// Goals: first export <= 1.1 x the command line; each later export <= 0.5 s and <= 0.25 x the
// first. The medians and the ratios are printed at the end.
#include "core/archive/fileinput.h"
#include "core/common/messages.h"
#include "core/export/export_files.h"

#include "platform/office/office_converter.h"
#include "platform/office/office_locate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The archive of a program folder, without the reader's start-up.
class TArchiveSource : public core::TContentSource {
public:
    explicit TArchiveSource(const core::TArchive &archive) : m_archive(archive) {}
    core::TMemoryStream Read(const std::string &path) const override {
        core::TMemoryStream out;
        const int entry = m_archive.FindFile(path);
        if (entry < 0 || m_archive.Extract(entry, out) != 0)
            throw core::EFOpenError(core::messages::FileOpenError(path));
        return out;
    }
    bool Exists(const std::string &path) const override { return m_archive.FindFile(path) >= 0; }

private:
    const core::TArchive &m_archive;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double CommandLine(const QString &launcher, const QString &profile, const QString &html, const QString &outDir) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(launcher, {QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
                       QStringLiteral("--infilter=HTML (StarWriter)"), QStringLiteral("--convert-to"),
                       QStringLiteral("doc:MS Word 97"), QStringLiteral("--outdir"), outDir, html});
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    if (!QFileInfo(outDir + QStringLiteral("/eco01.doc")).size())
        std::fprintf(stderr, "the command line wrote nothing: %s\n", p.readAll().constData());
    return s;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString programDir = args.value(1, QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    const int rounds = args.value(2, QStringLiteral("3")).toInt();
    const int later = args.value(3, QStringLiteral("5")).toInt();

    const QString launcher = platform::FindOffice();
    if (launcher.isEmpty()) {
        std::fprintf(stderr, "LibreOffice is not installed\n");
        return 1;
    }
    core::TArchive archive;
    archive.OpenNative((programDir + QStringLiteral("/XX_bin.dat")).toStdString());
    const TArchiveSource source(archive);
    QTemporaryDir temp;
    const core::TExportFiles files(source, "Works\\", {}, temp.path().toStdString(), "eco01.htm");
    const QString html = QString::fromStdString(files.Html().string());
    const QString profile = temp.filePath(QStringLiteral("cli-profile"));
    const QString outDir = temp.filePath(QStringLiteral("out"));

    std::printf("office: %s\nprepared file: %lld bytes\n", qPrintable(launcher),
                static_cast<long long>(QFileInfo(html).size()));
    CommandLine(launcher, profile, html, outDir); // makes the profile and warms the disk cache

    std::vector<double> cli, first, next;
    for (int r = 0; r < rounds; ++r) {
        cli.push_back(CommandLine(launcher, profile, html, outDir));
        // The reader's profile, kept between runs (made by the first round when it is missing).
        platform::TOfficeOptions options;
        options.ProfileFolder = platform::DefaultOfficeProfileFolder();
        platform::TOfficeConverter converter(options);
        QElapsedTimer t;
        t.start();
        const QString target = temp.filePath(QStringLiteral("ours.doc"));
        if (!converter.Convert(html, target, core::TExportFormat::Doc).Ok)
            std::fprintf(stderr, "first export failed\n");
        first.push_back(t.nsecsElapsed() / 1e9);
        std::vector<double> mine;
        for (int i = 0; i < later; ++i) {
            const auto format = static_cast<core::TExportFormat>(i % 3);
            t.restart();
            if (!converter.Convert(html, target, format).Ok)
                std::fprintf(stderr, "later export failed\n");
            mine.push_back(t.nsecsElapsed() / 1e9);
        }
        next.insert(next.end(), mine.begin(), mine.end());
        std::printf("round %d: command line %.2f s | first export %.2f s | later exports", r + 1, cli.back(),
                    first.back());
        for (double s : mine)
            std::printf(" %.3f", s);
        std::printf(" s\n");
        std::fflush(stdout);
    }
    const double c = Median(cli), f = Median(first), n = Median(next);
    const double worst = next.empty() ? 0 : *std::max_element(next.begin(), next.end());
    std::printf("\nmedians: command line %.2f s, first export %.2f s, later export %.3f s (slowest %.3f s)\n", c, f, n,
                worst);
    std::printf("first / command line = %.2f (goal <= 1.10)\n", f / c);
    std::printf("later / first        = %.3f (goal <= 0.25), later <= 0.5 s: %s\n", n / f, n <= 0.5 ? "yes" : "no");
    return 0;
}
