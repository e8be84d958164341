#pragma once
// A viewer over a content archive built in a temporary folder, which becomes the program folder.
#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/text/codepage.h"

#include "platform/html_viewer.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace viewertest {

// The application is deleted when the test program ends its tests, not by the exit handlers (Qt's
// input devices are gone by then) and not never (the font library's caches would count as leaks).
class TAppEnvironment : public ::testing::Environment {
public:
    explicit TAppEnvironment(QApplication *app) : m_app(app) {}
    void TearDown() override {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app;
};

inline QApplication &App() {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *created = new QApplication(argc, argv);
        ::testing::AddGlobalTestEnvironment(new TAppEnvironment(created));
        return created;
    }();
    return *app;
}

// Windows-1251 form of a UTF-8 literal.
inline std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

inline std::string PictureBytes(int width, int height, const char *format, QColor color = Qt::darkCyan) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

class ViewerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path().toStdString() + "/";
        m_files.ProgramFolder = m_folder;
    }

    // Adds a member to the archive written by OpenFixture (path relative to the program folder).
    void Add(const std::string &path, std::string bytes) { m_writer.AddFile(path, std::move(bytes)); }

    void OpenFixture() {
        const std::string archive = m_folder + "TT_bin.dat";
        m_writer.Write(archive);
        m_files.Archive.OpenNative(archive);
        m_viewer = std::make_unique<platform::THtmlViewer>(&m_files);
        m_viewer->resize(640, 480);
        m_viewer->show();
    }

    void WriteDisk(const std::string &relative, const std::string &bytes) {
        const std::filesystem::path file = std::filesystem::path(m_folder) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Paths of the viewer are relative to the program folder.
    static std::string P(const std::string &relative) { return relative; }

    platform::THtmlViewer &V() { return *m_viewer; }

    QTemporaryDir m_dir;
    std::string m_folder;
    core::TCollection m_files;
    core::TArchiveWriter m_writer;
    std::unique_ptr<platform::THtmlViewer> m_viewer;
};

} // namespace viewertest
