// How the browser edition names a font to the page: a CSS font list that
// asks for the face named, then Arial, Liberation Sans and any sans-serif,
// in bold from a weight of 600 on. The page matches the fonts the program
// asks for first while the program compiles (tools/web/PageConstants.cpp).
#pragma once

#include <string>

namespace qv::web {

inline constexpr const char* kSystemFace = ""; // the fallbacks alone

inline std::string CssFamilies(const std::string& face) {
    const std::string fallbacks = "Arial, \"Liberation Sans\", sans-serif";
    return face.empty() ? fallbacks : "\"" + face + "\", " + fallbacks;
}

inline bool IsBold(int weight) { return weight >= 600; }

} // namespace qv::web
