/*
 * A Font handle is the address of a heap CachedFont, and a zero handle means the system font,
 * which is made on first use. Render asks the toolkit to measure and mask a string only the first
 * time that font sees it, and keeps the result in the font's own map.
 */
#include "platform/pixelwindow/PixelFonts.h"

#include <unordered_map>

namespace qv::pixel {

namespace {

struct CachedFont {
    FontFace* face;
    TextMetrics metrics;
    // Keyed by the exact text. References to stored runs stay valid as the map grows, so Render
    // can hand them out.
    std::unordered_map<std::string, GlyphRun> runs;
};

CachedFont* MakeFont(FontDescription description) {
    // A zero height asks for the system cell, so it becomes 16 before the face is matched.
    if (description.height == 0) {
        description.height = kSystemFontHeight;
    }
    TextMetrics metrics{};
    FontFace* face = MatchFace(description, metrics);
    return new CachedFont{face, metrics, {}};
}

class CachingGlyphSource final : public GlyphSource {
public:
    Font SystemFont() override {
        static CachedFont* const systemFont = MakeFont(SystemFontDescription());
        return Font{reinterpret_cast<std::uintptr_t>(systemFont)};
    }

    TextMetrics Metrics(Font font) override { return FontOf(font).metrics; }

    const GlyphRun& Render(Font font, std::string_view text) override {
        CachedFont& cached = FontOf(font);
        auto [entry, fresh] = cached.runs.try_emplace(std::string(text));
        GlyphRun& run = entry->second;
        if (!fresh) {
            return run;
        }
        run.width = TextAdvance(*cached.face, entry->first);
        run.height = cached.metrics.tmHeight;
        // An empty or unmeasurable text stays cached as an empty run, so later calls return it
        // without rendering again.
        if (run.width <= 0 || run.height <= 0) {
            run = GlyphRun{};
            return run;
        }
        // One byte per pixel: a 40 x 16 run holds 640 bytes.
        run.coverage.resize(static_cast<std::size_t>(run.width) * static_cast<std::size_t>(run.height));
        RenderMask(*cached.face, entry->first, run.width, run.height, run.coverage.data());
        return run;
    }

private:
    // A null handle is the system font, as the surface's default.
    CachedFont& FontOf(Font font) {
        const Font resolved = font.handle == 0 ? SystemFont() : font;
        return *reinterpret_cast<CachedFont*>(resolved.handle);
    }
};

} // namespace

FontDescription SystemFontDescription() { return FontDescription{kSystemFontHeight, 400, SystemFaceName()}; }

GlyphSource& Glyphs() {
    static CachingGlyphSource glyphs;
    return glyphs;
}

Font NewFont(const FontDescription& description) {
    return Font{reinterpret_cast<std::uintptr_t>(MakeFont(description))};
}

void DeleteFont(Font font) {
    auto* cached = reinterpret_cast<CachedFont*>(font.handle);
    if (cached != nullptr) {
        DeleteFace(cached->face);
        delete cached;
    }
}

} // namespace qv::pixel
