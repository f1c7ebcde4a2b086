/*
 * Turns a JPEG file into upper-case hex text, after scaling it to a given size; the icon variant
 * re-encodes the 40x40 result as BMP. Every function returns an empty string if reading or writing
 * fails.
 */
#include "desktop/editors/picture_hex.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace kavrel {

namespace {

// Encodes the image into an in-memory byte array; a negative quality keeps the writer's default,
// and a failed write returns empty bytes.
QByteArray encoded(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (!writer.write(image)) return {};
  return bytes;
}

QByteArray scaledJpeg(const QString& path, int width, int height) {
  QImageReader reader(path, "jpg");
  // EXIF orientation is ignored, and scaling ignores the aspect ratio, so an 80x40 image is
  // stretched to 40x40.
  reader.setAutoTransform(false);
  const QImage image = reader.read();
  if (image.isNull()) return {};
  return encoded(image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "jpg", 100);
}

}  // namespace

std::string jpegFileAsHex(const QString& path, int width, int height) {
  return scaledJpeg(path, width, height).toHex().toUpper().toStdString();
}

std::string jpegFileAsIconHex(const QString& path) {
  const QByteArray jpeg = scaledJpeg(path, 40, 40);
  if (jpeg.isEmpty()) return {};
  // The scaled JPEG is decoded again so that the stored icon holds BMP bytes instead of JPEG
  // bytes.
  const QImage image = QImage::fromData(jpeg, "JPG");
  if (image.isNull()) return {};
  return encoded(image, "bmp", -1).toHex().toUpper().toStdString();
}

}  // namespace kavrel
