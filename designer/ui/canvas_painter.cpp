/*
 * Paints the designer's canvas with Qt and measures it. CanvasIcons loads the three device icons
 * once. paint_canvas then replays the image's strokes in order, using the palette's window text
 * colour, and draws every connection line over them in the line's own colour. canvas_text_size and
 * painted_size measure with the same 8-point font that paint_canvas prints in, so the size
 * reported for a picture covers what is painted.
 */
#include "designer/ui/canvas_painter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "platform/ui/shown_files.h"

namespace vexlab::designer {

// Each group's icon is read from the program folder and stretched to a kIconSize square, ignoring
// its proportions, so every icon fills the same box that painted_size counts for it.
CanvasIcons::CanvasIcons(const std::string& program_folder) {
    for (DeviceGroup group : {DeviceGroup::Router, DeviceGroup::Switch, DeviceGroup::Workstation}) {
        const std::string path = program_folder + "/" + std::string(icon_file(group));
        QPixmap pixmap = platform::picture_from_file(path);
        // A missing icon, or one that cannot be shown, leaves an empty square
        // rather than stopping the designer.
        if (!pixmap.isNull())
            pixmap = pixmap.scaled(static_cast<int>(kIconSize), static_cast<int>(kIconSize),
                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        icons_[static_cast<std::size_t>(group)] = pixmap;
    }
}

const QPixmap& CanvasIcons::icon(DeviceGroup group) const {
    return icons_[static_cast<std::size_t>(group)];
}

// A negative number has its top bit set and names a system colour by its low byte: 5 gives the
// canvas background, 13 the highlight, and anything else button text. Otherwise the low byte is
// red, the next green and the third blue, so 0x0000FF is pure red and 0xFF0000 pure blue; the top
// byte plays no part.
QColor line_colour(std::int32_t colour) {
    if (colour < 0) {
        switch (colour & 0xFF) {
            case 5:  // window background
                return canvas_background();
            case 13:  // highlight
                return QApplication::palette().color(QPalette::Highlight);
            default:  // 18, button text, and anything else
                return QApplication::palette().color(QPalette::ButtonText);
        }
    }
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QColor canvas_background() {
    return QApplication::palette().color(QPalette::Base);
}

QFont canvas_font() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

void paint_canvas(QPainter& painter, const CanvasImage& image,
                  const std::vector<ConnectionLine>& lines, const CanvasIcons& icons) {
    painter.setFont(canvas_font());
    const QFontMetricsF metrics(painter.font());
    const QColor foreground = QApplication::palette().color(QPalette::WindowText);
    painter.setPen(foreground);
    for (const auto& stroke : image.strokes()) {
        const QString text = QString::fromStdString(stroke.text);
        switch (stroke.kind) {
            case CanvasStroke::Kind::Icon:
                painter.drawPixmap(QPointF(stroke.x, stroke.y), icons.icon(stroke.group));
                break;
            case CanvasStroke::Kind::Text:
                // A text stroke's y is the top of the text, and adding the ascent gives the
                // baseline that drawText expects.
                painter.drawText(QPointF(stroke.x, stroke.y + metrics.ascent()), text);
                break;
            case CanvasStroke::Kind::EraseText:
                // The box is measured from the stroke's own text in the canvas font, so it covers
                // that text as a Text stroke at the same spot would have drawn it.
                painter.fillRect(
                    QRectF(stroke.x, stroke.y, metrics.horizontalAdvance(text), metrics.height()),
                    canvas_background());
                break;
            case CanvasStroke::Kind::PenLine:
                painter.drawLine(QPointF(stroke.x, stroke.y), QPointF(stroke.x2, stroke.y2));
                break;
        }
    }
    // Lines are drawn after all strokes so they lie on top, each one pixel wide in its own colour;
    // the pen then goes back to the foreground colour for the caller.
    for (const auto& line : lines) {
        painter.setPen(QPen(line_colour(line.colour), 1));
        painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
    }
    painter.setPen(foreground);
}

Point canvas_text_size(const std::string& text) {
    const QFontMetricsF metrics(canvas_font());
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

QSize painted_size(const CanvasImage& image, const std::vector<ConnectionLine>& lines) {
    // Both reaches start at 0, so anything left of or above the canvas's corner adds nothing to
    // the size.
    double right = 0;
    double bottom = 0;
    const auto reach = [&](double x, double y) {
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    };
    for (const auto& stroke : image.strokes()) {
        switch (stroke.kind) {
            case CanvasStroke::Kind::Icon:
                reach(stroke.x + kIconSize, stroke.y + kIconSize);
                break;
            case CanvasStroke::Kind::Text:
            case CanvasStroke::Kind::EraseText: {
                const Point size = canvas_text_size(stroke.text);
                reach(stroke.x + size.x, stroke.y + size.y);
                break;
            }
            case CanvasStroke::Kind::PenLine:
                reach(std::max(stroke.x, stroke.x2), std::max(stroke.y, stroke.y2));
                break;
        }
    }
    for (const auto& line : lines) reach(std::max(line.x1, line.x2), std::max(line.y1, line.y2));
    // Rounding up and adding one keeps the last touched pixel inside: a reach of 120.3 gives ceil
    // 121 and a width of 122.
    return {static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
}

}  // namespace vexlab::designer
