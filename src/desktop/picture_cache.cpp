/*
 * Decodes picture text through readPictureHex into JPEG images and caches them by their full text.
 */
#include "desktop/picture_cache.h"

#include <QByteArray>

#include "graphEngine/graph_records.h"

namespace kavrel {

QImage DecodePicture(const std::string& hex) {
  const std::string read = readPictureHex(hex);
  if (read.empty()) return {};
  return QImage::fromData(QByteArray::fromHex(QByteArray::fromStdString(read)), "JPG");
}

QImage TPictureCache::image(const std::string& hex) {
  if (hex.empty()) return {};
  if (const auto it = images_.find(hex); it != images_.end()) return it->second;
  // Once the limit is reached, the whole map is dropped rather than the oldest entry, so earlier
  // texts decode again later.
  if (images_.size() >= kKept) images_.clear();
  ++decodes_;
  return images_.emplace(hex, DecodePicture(hex)).first->second;
}

}  // namespace kavrel
