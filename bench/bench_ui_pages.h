#pragma once
// What the viewer benchmarks share: a chart picture of their own and a file writer.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>
#include <string>

namespace benchpages {

inline std::string PictureBytes() {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::darkBlue);
    for (int x = 0; x < 320; x += 8)
        p.drawLine(x, 200, x + 8, 200 - (x * 37) % 190);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

inline void WriteFile(const std::filesystem::path &file, const std::string &bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace benchpages
