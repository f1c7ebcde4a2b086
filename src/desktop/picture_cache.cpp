#include "desktop/picture_cache.h"

#include <QByteArray>

#include "graphEngine/graph_records.h"

namespace kavrel {

QImage TPictureCache::image(const std::string& hex) {
  if (hex.empty()) return {};
  if (const auto it = images_.find(hex); it != images_.end()) return it->second;
  if (images_.size() >= kKept) images_.clear();
  ++decodes_;
  const std::string read = readPictureHex(hex);
  QImage decoded;
  if (!read.empty()) decoded = QImage::fromData(QByteArray::fromHex(QByteArray::fromStdString(read)), "JPG");
  return images_.emplace(hex, decoded).first->second;
}

}  // namespace kavrel
