// The requirements table of the supporting text as its lines and cells: where
// each cell of a line starts. The columns are set with runs of spaces, so the
// conformance suite measures where they start in the dialog's own font.
#pragma once

#include "dialog/SupportTextDialog.h"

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

} // namespace qv::test
