/*
 * Places labels and boxes on the designer canvas and records what is drawn there. label_position
 * puts a line-end label a bounded distance from its device, toward the far device. free_place then
 * moves a box of that size to the nearest spot that overlaps nothing already placed. The
 * CanvasImage methods only append strokes in call order, and the window replays those strokes when
 * it repaints.
 */
#include "designer/canvas.h"

#include <cmath>
#include <optional>

namespace vexlab::designer {

Point label_position(const ConnectionLine& line, Point reference, Point far_device) {
    // Half the line's horizontal and vertical extent gives the distance halfway along the line.
    double hx = std::fabs(line.x1 - line.x2) / 2;
    double hy = std::fabs(line.y1 - line.y2) / 2;
    Point at;
    // A far device level with the reference point counts as right of it and
    // below it.
    if (far_device.x >= reference.x) {
        while (hx >= 45) hx -= 1;
        at.x = reference.x + hx;
    } else {
        while (hx >= 15) hx -= 1;
        at.x = reference.x - hx;
    }
    if (far_device.y >= reference.y) {
        while (hy >= 40) hy -= 1;
        at.y = reference.y + hy;
    } else {
        while (hy >= 10) hy -= 1;
        at.y = reference.y - hy;
    }
    return at;
}

Point free_place(Point at, Point size, const std::vector<Box>& taken, double reach) {
    const auto free = [&](Point p) {
        // A box that would start left of or above the canvas corner is never free.
        if (p.x < 0 || p.y < 0) return false;
        const Box box{p.x, p.y, size.x, size.y};
        for (const Box& other : taken)
            if (box.overlaps(other)) return false;
        return true;
    };
    // The requested place is kept when it is already clear, even if a nearer grid point exists.
    if (free(at)) return at;
    // Whole-unit steps outwards, nearest first; ties go up and left first so
    // that the answer never depends on anything but the boxes.
    const int steps = static_cast<int>(reach);
    std::optional<Point> best;
    double best_distance = 0;
    for (int dy = -steps; dy <= steps; ++dy)
        for (int dx = -steps; dx <= steps; ++dx) {
            // Squared distance is enough to compare points, so no square root is needed.
            const double distance = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
            // Only a strictly nearer point replaces the best one. Among equally near points, the
            // first scanned wins: the smallest dy (highest), then the smallest dx (leftmost).
            if (best && distance >= best_distance) continue;
            const Point p{at.x + dx, at.y + dy};
            if (!free(p)) continue;
            best = p;
            best_distance = distance;
        }
    // When nothing in the square is free, `at` comes back even though it overlaps.
    return best.value_or(at);
}

void CanvasImage::icon(DeviceGroup group, double x, double y) {
    CanvasStroke stroke;
    stroke.kind = CanvasStroke::Kind::Icon;
    stroke.group = group;
    stroke.x = x;
    stroke.y = y;
    strokes_.push_back(std::move(stroke));
}

void CanvasImage::print(double x, double y, std::string text) {
    // The designated initialisers leave x2, y2 and group at their defaults, which a text stroke
    // does not use.
    strokes_.push_back({.kind = CanvasStroke::Kind::Text, .x = x, .y = y, .text = std::move(text)});
}

void CanvasImage::erase_text(double x, double y, std::string text) {
    strokes_.push_back(
        {.kind = CanvasStroke::Kind::EraseText, .x = x, .y = y, .text = std::move(text)});
}

void CanvasImage::pen_line(double x1, double y1, double x2, double y2) {
    CanvasStroke stroke;
    stroke.kind = CanvasStroke::Kind::PenLine;
    stroke.x = x1;
    stroke.y = y1;
    stroke.x2 = x2;
    stroke.y2 = y2;
    strokes_.push_back(std::move(stroke));
}

}  // namespace vexlab::designer
