// Renders the SVG icon into a PNG of one size: render_icon IN.svg SIZE OUT.png
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    // Any argument count other than three after the program name leaves ok false, as does a SIZE
    // that toInt cannot parse, such as "abc"; both print the usage line.
    const int size = args.size() == 4 ? args.at(2).toInt(&ok) : 0;
    if (!ok || size <= 0) {
        std::fprintf(stderr, "usage: render_icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    QImageReader reader(args.at(1));
    // This must be set before read(), and the image then comes out SIZE by SIZE.
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "render_icon: %s\n", qPrintable(reader.errorString()));
        return 1;
    }
    return image.save(args.at(3), "PNG") ? 0 : 1;
}
