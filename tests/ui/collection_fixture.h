#pragma once
// A small collection written into a temporary folder, and a start-up run over it with an
// in-memory settings store.
#include "test_app.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/layout/read_struct.h"
#include "core/settings/settings_store.h"
#include "core/text/codepage.h"

#include "platform/qt_text.h"

#include "ui/main/form_main.h"
#include "ui/startup/startup.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace testfx {

inline std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

// A tiny collection: the collection list, a layout with an 800x500 main window, and one text.
struct Fixture {
    QTemporaryDir dir;
    std::string code = "QT";
    std::string title = W("Проверочная коллекция");
    std::string registry = "FixtureReg";
    std::string layout; // more layout records after the main window's

    // Tests run in parallel processes; a title of its own keeps each fixture's instance lock apart.
    Fixture() {
        TestApp();
        title += " " + QDir(dir.path()).dirName().toStdString();
    }

    QString sub; // a folder inside the temporary one that holds the collection, when set
    QString Folder() const {
        return dir.path() + QLatin1Char('/') + (sub.isEmpty() ? QString() : sub + QLatin1Char('/'));
    }

    void Write(std::vector<std::pair<std::string, std::string>> extra = {}) {
        core::TArchiveWriter writer;
        writer.AddFile("rr.txt", "Other\tOther\tZZ\t" + W("Чужая") + "\t\r\n" + registry + "\tWorks\t" + code + "\t" +
                                     title + "\t\r\n\r\nend\r\n");
        writer.AddFile("struct.txt", "*window idnf=mainwin; caption=x; pointwhtogether=[800;500]\r\n" + layout);
        writer.AddFile("Works\\a.htm", "<html><title>A</title>text</html>");
        for (auto &[path, bytes] : extra)
            writer.AddFile(path, bytes);
        QDir().mkpath(Folder());
        writer.Write(platform::FsPath(Folder()) / (code + "_bin.dat"));
    }
};

struct ReaderRun {
    std::shared_ptr<core::TMemorySettingsStore> store = std::make_shared<core::TMemorySettingsStore>();
    QStringList messages;
    std::unique_ptr<ui::TStartup> startup;

    std::function<void(const ui::TfStart &)> splashSeen;

    ui::TStartup::TStatus Start(const Fixture &f, bool splash = false) { return StartFolder(f.Folder(), splash); }

    // A run on a collection folder (a fixture's or the sample collection).
    ui::TStartup::TStatus StartFolder(const QString &programFolder, bool splash = false) {
        ui::TStartupOptions o;
        o.ShowSplash = splash;
        o.SplashMs = 0;
        o.SplashSeen = splashSeen;
        o.ShowMessage = [this](const QString &m) { messages << m; };
        auto store_ = store;
        o.MakeSettings = [store_](const std::string &) {
            // The window keeps a reference; hand it a forwarding store over the shared one.
            struct Forward : core::TSettingsStore {
                std::shared_ptr<core::TMemorySettingsStore> s;
                std::optional<int> ReadInteger(const std::string &n) const override { return s->ReadInteger(n); }
                std::optional<std::string> ReadString(const std::string &n) const override { return s->ReadString(n); }
                std::optional<bool> ReadBool(const std::string &n) const override { return s->ReadBool(n); }
                bool WriteInteger(const std::string &n, int v) override { return s->WriteInteger(n, v); }
                bool WriteString(const std::string &n, const std::string &v) override { return s->WriteString(n, v); }
                bool WriteBool(const std::string &n, bool v) override { return s->WriteBool(n, v); }
                bool DeleteValue(const std::string &n) override { return s->DeleteValue(n); }
                bool ValueExists(const std::string &n) const override { return s->ValueExists(n); }
            };
            auto fw = std::make_unique<Forward>();
            fw->s = store_;
            return std::unique_ptr<core::TSettingsStore>(std::move(fw));
        };
        startup = std::make_unique<ui::TStartup>(o);
        return startup->Start({programFolder});
    }
};

} // namespace testfx
