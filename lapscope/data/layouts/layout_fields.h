#pragma once
// The field reading of layout files: a stream of comma-separated fields over lines, where a
// line's last field consumes its line end and a short line lets the next field start on the
// next line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lapscope {

class LayoutFieldReader {
public:
    explicit LayoutFieldReader(std::string_view text) : text_(text) {}

    // Each read gives nothing once the text is used up.

    // The rest of the current line, consuming its line end.
    std::optional<std::string> line();
    // A text field: quoted (commas belong to the text, anything after the closing quote up to
    // the field's end is dropped) or running to the next comma or line end, without the
    // blanks at its ends.
    std::optional<std::string> text_field();
    // A decimal number with "." as the decimal mark, optional sign and exponent, ending at a
    // blank, comma or line end. An empty field reads as 0; so does a malformed one, which is
    // remembered.
    std::optional<double> number_field();
    // "#TRUE#", "#FALSE#" or a number (0 is false).
    std::optional<bool> flag_field();

    bool saw_malformed_field() const { return malformed_; }

private:
    bool at_end() const { return position_ >= text_.size(); }
    void skip_blanks();
    void skip_line_end();
    // Past the next comma or line end, whichever comes first.
    void skip_to_field_end();
    // After a number or flag: blanks, then a comma or line end if one follows.
    void finish_unquoted_token();
    std::string_view token();

    std::string_view text_;
    std::size_t position_ = 0;
    bool malformed_ = false;
};

}  // namespace lapscope
