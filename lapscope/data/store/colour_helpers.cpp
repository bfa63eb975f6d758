/*
 * Hands out lap colours in two ways, a six-colour cycle stepped by a counter for newly loaded laps
 * and a fixed six-slot palette for the colour buttons, and scales a colour by scaling each of its
 * three bytes separately.
 */
#include "lapscope/data/store/colour_helpers.h"

#include <algorithm>
#include <array>

#include "lapscope/data/base/value_helpers.h"

namespace lapscope {

namespace {

constexpr std::array<Colour, 6> lap_cycle{rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(50, 50, 255),
                                          rgb(255, 255, 0), rgb(0, 255, 255), rgb(255, 0, 255)};

constexpr std::array<Colour, 6> slot_palette{rgb(255, 50, 50), rgb(50, 255, 50),  rgb(120, 120, 255),
                                             rgb(255, 255, 0), rgb(255, 50, 255), rgb(50, 255, 255)};

int scale_component(Colour component, double factor)
{
    // Examples: 200 * 1.5 = 300 is held at 255; 5 * 0.5 = 2.5 rounds to 2 and 3 * 0.5 = 1.5 rounds
    // to 2, halves going to even.
    double scaled = round_half_even(double(component) * factor);
    // A negative factor, and any result of 0 or below, gives 0.
    if (!(scaled > 0.0))  // also NaN
        return 0;
    return static_cast<int>(std::min(scaled, 255.0));
}

}  // namespace

Colour LapColourCycle::next_lap_colour()
{
    // The counter runs 1 to 6 and wraps: from 0 it becomes 1 (red), and from 6 it becomes 6 % 6 +
    // 1 = 1 again.
    lap_colour_counter = lap_colour_counter % int(lap_cycle.size()) + 1;
    return lap_cycle[static_cast<std::size_t>(lap_colour_counter - 1)];
}

std::optional<Colour> lap_slot_colour(int slot)
{
    if (slot < 1 || slot > int(slot_palette.size()))
        return std::nullopt;
    return slot_palette[static_cast<std::size_t>(slot - 1)];
}

Colour scale_colour(Colour colour, double factor)
{
    Colour red = colour & 255;
    // Green is the second byte: masking keeps bits 8 to 15, and dividing by 256 moves them down to
    // the low byte; blue takes the third byte the same way.
    Colour green = (colour & 65280) / 256;
    Colour blue = (colour & 16711680) / 65536;
    return rgb(scale_component(red, factor), scale_component(green, factor), scale_component(blue, factor));
}

}  // namespace lapscope
