#include "platform/web/WebFonts.h"

#include "platform/web/Page.h"

namespace qv::web {

namespace {

constexpr int kSystemFontHeight = 16;
constexpr const char* kFallbacks = "Arial, \"Liberation Sans\", sans-serif";

// A CSS font list that puts the face asked for first, without its style word.
WebFont* MakeFont(const FontDescription& description) {
    std::string family = description.faceName != nullptr ? description.faceName : "";
    bool bold = description.weight >= 600;
    const std::string boldSuffix = " Bold";
    if (family.size() > boldSuffix.size() && family.ends_with(boldSuffix)) {
        family.resize(family.size() - boldSuffix.size());
        bold = true;
    }
    const std::string families = family.empty() ? kFallbacks : "\"" + family + "\", " + kFallbacks;
    const int cell = description.height > 0   ? description.height
                     : description.height < 0 ? -description.height
                                              : kSystemFontHeight;
    const page::FontMatch match = page::MatchFont(families.c_str(), bold, cell);
    return new WebFont{match.index, match.ascent, TextMetrics{match.cellHeight, 0, match.averageCharWidth}, {}};
}

WebFont& FontOf(Font font) {
    return font.handle == 0 ? *reinterpret_cast<WebFont*>(Glyphs().SystemFont().handle)
                            : *reinterpret_cast<WebFont*>(font.handle);
}

} // namespace

Font NewFont(const FontDescription& description) {
    return Font{reinterpret_cast<std::uintptr_t>(MakeFont(description))};
}

void DeleteFont(Font font) { delete reinterpret_cast<WebFont*>(font.handle); }

Font WebGlyphSource::SystemFont() {
    static WebFont* const systemFont = MakeFont(FontDescription{kSystemFontHeight, 400, ""});
    return Font{reinterpret_cast<std::uintptr_t>(systemFont)};
}

TextMetrics WebGlyphSource::Metrics(Font font) { return FontOf(font).metrics; }

const GlyphRun& WebGlyphSource::Render(Font font, std::string_view text) {
    WebFont& webFont = FontOf(font);
    auto [entry, fresh] = webFont.runs.try_emplace(std::string(text));
    GlyphRun& run = entry->second;
    if (!fresh) {
        return run;
    }
    const std::string& string = entry->first;
    run.width = page::TextWidth(webFont.pageIndex, string.c_str());
    run.height = webFont.metrics.tmHeight;
    if (run.width <= 0 || run.height <= 0) {
        run = GlyphRun{};
        return run;
    }
    run.coverage.resize(static_cast<std::size_t>(run.width) * static_cast<std::size_t>(run.height));
    page::RenderText(webFont.pageIndex, string.c_str(), run.width, run.height, webFont.ascent, run.coverage.data());
    return run;
}

WebGlyphSource& Glyphs() {
    static WebGlyphSource glyphs;
    return glyphs;
}

} // namespace qv::web
