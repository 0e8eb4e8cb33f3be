// Strict decoders of the screen print's two printer languages.
#pragma once

#include <string>
#include <vector>

using InkBitmap = std::vector<bool>;  // 640x480, true where there is ink

// Empty when the bytes are not exactly one 640x480 page.
InkBitmap decodePcl(const std::string& bytes);
InkBitmap decodeIbm(const std::string& bytes);
