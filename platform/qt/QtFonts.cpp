/*
 * Supplies the pixel window with Qt-backed font faces. MatchFace wraps the QFont chosen by
 * MatchFont in a heap FontFace and fills in its metrics; each such face must go back through
 * DeleteFace. TextAdvance and RenderMask measure and rasterize text with that face's font, reading
 * the bytes as Latin-1.
 */
#include "platform/qt/QtFonts.h"

#include "platform/pixelwindow/PixelFonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace qv {

namespace {

// Pixel size whose cell height is at most the height asked for.
void SizeToCell(QFont& font, int cellHeight) {
    int size = std::max(cellHeight, 1);
    font.setPixelSize(size);
    // Each try measures afresh and shrinks by one pixel, never below 1. For example, if size 16
    // measured 19 high, sizes 15, 14 and so on would be tried until the height is at most 16.
    while (size > 1 && QFontMetrics(font).height() > cellHeight) {
        font.setPixelSize(--size);
    }
}

QString ToQString(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

namespace pixel {

struct FontFace {
    QFont font;
};

FontFace* MatchFace(const FontDescription& description, TextMetrics& metrics) {
    auto* face = new FontFace{qt::MatchFont(description)};
    const QFontMetrics measured(face->font);
    metrics = TextMetrics{measured.height(), measured.leading(), measured.averageCharWidth()};
    return face;
}

void DeleteFace(FontFace* face) { delete face; }

const char* SystemFaceName() { return "Sans Serif"; }

int TextAdvance(FontFace& face, const std::string& text) {
    return QFontMetrics(face.font).horizontalAdvance(ToQString(text));
}

void RenderMask(FontFace& face, const std::string& text, int width, int height, std::uint8_t* coverage) {
    // Alpha8 holds one byte per pixel, so a scanline's first width bytes are the coverage values;
    // the caller's buffer must hold width * height bytes.
    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setFont(face.font);
        painter.setPen(Qt::black);
        // Putting the baseline at the ascent puts the top of the text on row 0.
        painter.drawText(0, QFontMetrics(face.font).ascent(), ToQString(text));
    }
    for (int y = 0; y < height; ++y) {
        const uchar* line = mask.constScanLine(y);
        // Scanlines may be padded past width, so the copy goes row by row rather than as one
        // block.
        std::copy(line, line + width, coverage + static_cast<std::ptrdiff_t>(y) * width);
    }
}

} // namespace pixel

namespace qt {

QFont MatchFont(const FontDescription& description) {
    QFont font(QString::fromLatin1(description.faceName));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(description.weight >= 600 ? QFont::Bold : QFont::Normal);
    // A negative height is a pixel size taken as is; zero asks for the system font's cell height.
    if (description.height < 0) {
        font.setPixelSize(-description.height);
    } else {
        SizeToCell(font, description.height > 0 ? description.height : pixel::kSystemFontHeight);
    }
    return font;
}

} // namespace qt

} // namespace qv
