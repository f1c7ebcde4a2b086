#pragma once

#include <QString>
#include <string>

namespace kavrel {

// Pictures as the model keeps them: a file's bytes as upper-case hex, no
// separators. Each answers "" when the file is no readable JPEG.

// A composed module's picture: the JPEG drawn stretched into width x height
// and encoded again as JPEG at quality 100.
std::string jpegFileAsHex(const QString& path, int width, int height);
// A class icon: the JPEG drawn into 40 x 40, through JPEG at quality 100,
// kept as a bitmap (BMP) file.
std::string jpegFileAsIconHex(const QString& path);

}  // namespace kavrel
