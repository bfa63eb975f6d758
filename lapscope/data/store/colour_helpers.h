#pragma once

// The two lap-colour palettes and colour scaling. Colours are 24-bit: red in the low byte.

#include <optional>

#include "lapscope/data/host/draw_surface.h"

namespace lapscope {

// The six-colour cycle for newly loaded laps. The counter lives for the whole run (a new data
// set does not reset it), so the first lap of a run is red and later laps go on round the cycle.
class LapColourCycle {
public:
    Colour next_lap_colour();

private:
    int lap_colour_counter = 0;
};

// Palette of the lap pop-up's colour buttons, slots 1 to 6; empty for any other slot.
std::optional<Colour> lap_slot_colour(int slot);

// Each of red, green and blue times `factor`, rounded to the nearest whole number (halves to
// even) and kept within 0 to 255.
Colour scale_colour(Colour colour, double factor);

}  // namespace lapscope
