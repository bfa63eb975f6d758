#include "tools/telemetry_writer/demo_track.h"

#include <array>
#include <cmath>
#include <numbers>

namespace lapscope {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double lap_length = 3310.5;  // metres, a whole number of steps
constexpr double step = 0.5;           // metres between the table's points

// A bend: where its apex lies along the lap, how far it reaches either side of the apex and
// how far it turns (degrees, left positive). The turns add up to one full turn to the left,
// and the straights between them are measured so that the loop closes.
struct Bend {
    double apex;
    double reach;
    double turn;
};
// clang-format off
constexpr std::array<Bend, 7> bends{{
    {763.8, 70, 170},   // Abbey hairpin at the end of the main straight
    {1203.8, 70, -60},  // the Kink
    {1859.1, 70, 70},   // Mill Corner
    {2245.3, 110, 90},  // Long Left
    {2545.3, 40, -35},  // chicane, right ...
    {2640.3, 40, 35},   // ... and left
    {2970.3, 140, 90},  // Vale sweeper onto the main straight
}};
// clang-format on

// Curvature along the lap: each bend a raised-cosine swell whose integral is its turn.
double curvature_at(double s)
{
    double curvature = 0;
    for (const Bend& bend : bends) {
        const double from_apex = s - bend.apex;
        if (std::fabs(from_apex) < bend.reach)
            curvature += bend.turn * pi / 180.0 / bend.reach * 0.5 * (1.0 + std::cos(pi * from_apex / bend.reach));
    }
    return curvature;
}

double elevation(double fraction)
{
    return 14.0 * std::sin(2.0 * pi * fraction) + 4.0 * std::sin(6.0 * pi * fraction + 1.0);
}

double wrap_angle(double angle)
{
    while (angle > pi)
        angle -= 2.0 * pi;
    while (angle < -pi)
        angle += 2.0 * pi;
    return angle;
}

}  // namespace

DemoTrack::DemoTrack() : length_(lap_length), step_(step)
{
    // Walk the curvature from the line, heading along x.
    const int count = static_cast<int>(lap_length / step);
    points_.resize(static_cast<size_t>(count));
    double x = 0, z = 0, heading = 0;
    for (int i = 0; i < count; ++i) {
        const double s = i * step;
        TrackPoint& point = points_[static_cast<size_t>(i)];
        point = {x, z, elevation(s / lap_length), heading, curvature_at(s)};
        const double middle_heading = heading + 0.5 * step * curvature_at(s + 0.25 * step);
        x += step * std::cos(middle_heading);
        z += step * std::sin(middle_heading);
        heading += step * curvature_at(s + 0.5 * step);
    }
    // Close the loop: spread the little gap left at the end evenly over the lap.
    for (int i = 0; i < count; ++i) {
        const double share = static_cast<double>(i) / count;
        points_[static_cast<size_t>(i)].x -= share * x;
        points_[static_cast<size_t>(i)].z -= share * z;
    }
}

TrackPoint DemoTrack::at(double s) const
{
    const int count = static_cast<int>(points_.size());
    double position = std::fmod(s, length_);
    if (position < 0)
        position += length_;
    const double index = position / step_;
    const int i = static_cast<int>(index) % count;
    const int k = (i + 1) % count;
    const double t = index - std::floor(index);
    const TrackPoint& a = points_[static_cast<size_t>(i)];
    const TrackPoint& b = points_[static_cast<size_t>(k)];
    TrackPoint p;
    p.x = a.x + t * (b.x - a.x);
    p.z = a.z + t * (b.z - a.z);
    p.y = a.y + t * (b.y - a.y);
    p.heading = a.heading + t * wrap_angle(b.heading - a.heading);
    p.curvature = a.curvature + t * (b.curvature - a.curvature);
    return p;
}

}  // namespace lapscope
