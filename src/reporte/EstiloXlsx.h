#pragma once
// The looks the program's spreadsheets share (the report's and a group's
// detail): white bold column titles on the report's dark blue, and a bold
// total line on grey under a thin rule.
#include <xlsxwriter.h>

namespace EstiloXlsx {
inline void tituloColumna(lxw_format* f) {
    format_set_bold(f);
    format_set_font_color(f, LXW_COLOR_WHITE);
    format_set_bg_color(f, 0x34495E);
    format_set_pattern(f, LXW_PATTERN_SOLID);
}
inline void lineaTotal(lxw_format* f) {
    format_set_bold(f);
    format_set_top(f, LXW_BORDER_THIN);
    format_set_bg_color(f, 0xE2E7EE);
    format_set_pattern(f, LXW_PATTERN_SOLID);
}
}  // namespace EstiloXlsx
