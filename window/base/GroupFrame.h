// A group box's frame drawn once and reused. Fusion paints a group's frame,
// its tinted inside and its title on every paint event whatever the region:
// the title measured and shaped, the frame's image looked up and stretched.
// A moving slider or a new code inside a group asks for a small region inside
// it over and over, and each time all of that was done again.
#pragma once

class QGroupBox;
class QStyle;

namespace huevora {

// Whether `style` is Fusion or a proxy of it. The drawing this program
// keeps or does itself in place of a style's repeats Fusion's, so it is
// used under Fusion only.
bool DrawsAsFusion(const QStyle* style);

// From now on a paint event of `box` that lies wholly inside its frame, away
// from the frame's edges and the title, is answered with the pixels the box
// itself drew there, kept in an image made for its size, style, palette,
// font and title. Every other paint event, and every box under another style
// than Fusion or with a check box, is painted by the box itself.
void KeepGroupFrame(QGroupBox* box);

}  // namespace huevora
