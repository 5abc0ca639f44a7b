#pragma once
// A one-line box that holds at most a number of characters takes no more:
// typing past the limit is refused, and so is a paste or a drop that would
// not fit, whole, never cut short; the box says why beside itself.

class QLineEdit;

namespace vexlab::platform {

void limit_characters(QLineEdit* box, int most);

}  // namespace vexlab::platform
