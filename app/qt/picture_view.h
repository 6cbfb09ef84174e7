#pragma once
#include <QImage>
#include <QWidget>

namespace tessivo {

class Bitmap;

// The picture as Qt draws it; a null image for an empty picture.
QImage ToQImage(const Bitmap& bitmap);

// Shows a picture scaled to fit with its aspect ratio kept, centred, small
// pictures enlarged. Where no picture is drawn it is transparent, so what lies
// behind it shows through.
class PictureView : public QWidget {
  public:
    explicit PictureView(QWidget* parent = nullptr);
    void setImage(QImage image);
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
};

} // namespace tessivo
