#pragma once
// The company logo as the reports print it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

// PNG bytes of the current company's logo; null when the company has none.
std::shared_ptr<const std::vector<std::uint8_t>> companyLogoPng();
// A Windows bitmap as PNG; null when it is not one this can read.
std::shared_ptr<const std::vector<std::uint8_t>> bmpToPng(const std::string& bmp);
// A JPEG picture as PNG; null when it is not one libjpeg can read.
std::shared_ptr<const std::vector<std::uint8_t>> jpegToPng(const std::string& jpeg);

}  // namespace zv
