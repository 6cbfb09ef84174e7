/*
 * Converts a Bitmap to a QImage row by row, with its palette, and paints it scaled into the
 * widget.
 */
#include "app/qt/picture_view.h"

#include "imaging/bitmap.h"

#include <QPainter>
#include <cstring>

namespace tessivo {

QImage ToQImage(const Bitmap& bitmap) {
    if (bitmap.empty())
        return QImage();
    // Any depth other than 1, 8 or 24 is copied as 32-bit rows.
    QImage::Format format = QImage::Format_RGB32; // rows of blue, green, red, 0
    switch (bitmap.bitsPerPixel()) {
    case 1:
        format = QImage::Format_Mono;
        break;
    case 8:
        format = QImage::Format_Indexed8;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    }
    QImage image(bitmap.width(), bitmap.height(), format);
    if (image.isNull())
        return image;
    // QImage rows are padded to 4 bytes, so the two strides can differ. Copying the smaller one
    // keeps each row within both buffers.
    const std::size_t rowBytes = std::min<std::size_t>(bitmap.stride(), image.bytesPerLine());
    for (int y = 0; y < bitmap.height(); ++y)
        std::memcpy(image.scanLine(y), bitmap.row(y), rowBytes);
    // A palette is attached only when the bitmap has one; the mono and indexed formats read their
    // colours from it.
    if (!bitmap.palette().empty()) {
        QList<QRgb> table;
        for (Colour c : bitmap.palette())
            table << qRgb(redOf(c), greenOf(c), blueOf(c));
        image.setColorTable(table);
    }
    return image;
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    // A 100×50 picture in a 400×300 widget becomes 400×200, drawn at y = 50.
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    QPainter painter(this);
    // Enlarged pictures keep hard pixel edges; reduced ones are smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, fitted.width() < image_.width());
    painter.drawImage(target, image_);
}

} // namespace tessivo
