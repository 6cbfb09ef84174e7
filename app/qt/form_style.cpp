/*
 * Supplies the look the forms share: a dialog-like font, a program icon drawn in code, and a label
 * that links to the project page.
 */
#include "app/qt/form_style.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace tessivo {

QFont FormFont(int pixelSize, bool bold) {
    QFont font;
    // Liberation Sans has the metrics of Arial, the closest to the narrow Windows dialog font.
    font.setFamilies({"Liberation Sans", "Arial", "Nimbus Sans", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    // A pixel size rather than a point size, so the height does not depend on the screen's DPI.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QIcon ApplicationIcon() {
    QIcon icon;
    // Each size is painted on its own, and QIcon picks the nearest one when asked for a pixmap.
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing is written in 64-unit coordinates and scaled. At 16 pixels the factor is
        // 0.25.
        p.scale(size / 64.0, size / 64.0);
        // A television: dark case, blue screen with a "T", small stand.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(QRectF(2, 8, 60, 44), 6, 6);
        p.drawRect(QRectF(24, 52, 16, 4));
        p.drawRoundedRect(QRectF(14, 56, 36, 5), 2, 2);
        QLinearGradient screen(0, 12, 0, 48);
        screen.setColorAt(0, QColor(70, 150, 255));
        screen.setColorAt(1, QColor(20, 60, 170));
        p.setBrush(screen);
        p.drawRoundedRect(QRectF(7, 13, 50, 34), 3, 3);
        p.setBrush(QColor(255, 210, 60));
        // The crossbar and the stem form the letter; the stem spans x 28 to 36, centred on the 32
        // midline.
        p.drawRect(QRectF(18, 18, 28, 6));
        p.drawRect(QRectF(28, 18, 8, 25));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QLabel* MakeLinkLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"https://github.com/tuxbox-neutrino\" "
                                  "style=\"color:#0000ff; text-decoration:underline\">"
                                  "Tuxbox-Neutrino</a>"));
    // Clicking opens the page through the desktop's default browser, and only the mouse can reach
    // the link.
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace tessivo
