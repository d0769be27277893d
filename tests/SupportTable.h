// The requirements table of the supporting text as its columns: where each
// cell of the columns A, B and "C and D" starts in each of the table's lines,
// and how far apart those starts lie when a font measures the lines. The
// columns are set with runs of spaces, so the platforms' dialog tests measure
// them in the dialog's own font.
#pragma once

#include "dialog/SupportTextDialog.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

// The table: the lines from the one that names the frequency band to the
// last row, as they stand in the text.
inline std::vector<std::string> SupportTableLines() {
    const std::string_view text = kSupportText;
    const std::size_t first = text.rfind("\r\n", text.find("Frequency Band")) + 2;
    const std::size_t last = text.find("\r\n", text.find("Meter time constant:"));
    std::vector<std::string> lines;
    for (std::size_t at = first; at < last;) {
        const std::size_t end = text.find("\r\n", at);
        lines.emplace_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The cells of a line are separated by runs of two or more spaces; a row's
// first cell is its label, the heading lines have none.
struct Cell {
    std::string text;
    std::size_t start; // in characters
};

inline std::vector<Cell> Cells(const std::string& line) {
    std::vector<Cell> cells;
    std::size_t at = line.find_first_not_of(' ');
    while (at != std::string::npos) {
        std::size_t end = line.find("  ", at);
        end = end == std::string::npos ? line.size() : end;
        cells.push_back(Cell{line.substr(at, end - at), at});
        at = line.find_first_not_of(' ', end);
    }
    return cells;
}

// For each of the three columns, the distance between the leftmost and the
// rightmost start of its cells, when `width` measures a line's first
// characters.
inline std::array<double, 3> ColumnSpreads(const std::function<double(const std::string&)>& width) {
    std::array<double, 3> lowest{1e9, 1e9, 1e9};
    std::array<double, 3> highest{-1e9, -1e9, -1e9};
    for (const std::string& line : SupportTableLines()) {
        const std::vector<Cell> cells = Cells(line);
        const std::size_t first = line.front() == ' ' ? 0 : 1; // a row's label is no column
        for (std::size_t i = first; i < cells.size() && i - first < 3; ++i) {
            const double x = width(line.substr(0, cells[i].start));
            lowest[i - first] = std::min(lowest[i - first], x);
            highest[i - first] = std::max(highest[i - first], x);
        }
    }
    return {highest[0] - lowest[0], highest[1] - lowest[1], highest[2] - lowest[2]};
}

} // namespace qv::test
