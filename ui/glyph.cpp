#include "ui/glyph.h"

#include <QBitmap>
#include <QPainter>
#include <QPolygon>
#include <QVector>

namespace trimbol {
namespace {

// The 16 colours of the classic 4-bit palette the button's picture is drawn in.
const QVector<QRgb> kSixteenColours = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
    qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kDarkRed = qRgb(128, 0, 0);
constexpr QRgb kDarkBlue = qRgb(0, 0, 128);

}  // namespace

QImage StartGlyphImage() {
  QImage canvas(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
  canvas.fill(kSilver);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The framed square in the middle.
    p.setPen(QColor(Qt::black));
    p.setBrush(QColor(Qt::white));
    p.drawRect(6, 6, 5, 5);

    // Left arrow: an arc down the left side, its head pointing right at the bottom.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(kDarkRed), 2));
    p.drawArc(QRect(2, 2, 10, 13), 100 * 16, 150 * 16);
    p.setPen(QColor(kDarkRed));
    p.setBrush(QColor(kDarkRed));
    p.drawPolygon(QPolygon({QPoint(6, 12), QPoint(9, 15), QPoint(6, 17)}));

    // Right arrow: an arc up the right side, its head pointing left at the top.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(kDarkBlue), 2));
    p.drawArc(QRect(5, 2, 10, 13), -80 * 16, 150 * 16);
    p.setPen(QColor(kDarkBlue));
    p.setBrush(QColor(kDarkBlue));
    p.drawPolygon(QPolygon({QPoint(11, 0), QPoint(8, 2), QPoint(11, 5)}));
  }
  return canvas.convertToFormat(QImage::Format_Indexed8, kSixteenColours,
                                Qt::ThresholdDither | Qt::AvoidDither);
}

QPixmap StartGlyph() {
  const QImage image = StartGlyphImage();
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(kSilver, Qt::MaskInColor)));
  return pixmap;
}

}  // namespace trimbol
