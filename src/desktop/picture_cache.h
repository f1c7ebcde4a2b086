#pragma once

#include <QImage>
#include <string>
#include <unordered_map>

namespace kavrel {

// A composed module's picture from its text, read as the model files read it
// (hex of a JPEG file); null for "" and for anything that does not decode.
QImage DecodePicture(const std::string& hex);

// Composed modules' pictures decoded by their text: each text is decoded once
// and the image shared by every figure and every rebuild that shows it, so
// that neither painting nor refreshing a figure decodes. A text that gives no
// picture is remembered as a null image too.
class TPictureCache {
 public:
  // DecodePicture(hex), decoded the first time only.
  QImage image(const std::string& hex);
  // How many texts were decoded so far.
  int decodes() const { return decodes_; }

 private:
  static constexpr size_t kKept = 64;  // texts kept; past that the cache starts again
  std::unordered_map<std::string, QImage> images_;
  int decodes_ = 0;
};

}  // namespace kavrel
