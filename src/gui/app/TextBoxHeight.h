#pragma once

class QPlainTextEdit;

namespace gui {

/// The height `box` needs to show its text whole, without a scroll bar: the laid-out height of its lines
/// (as drawn, fallback fonts included) plus its frame and margins. With no
/// text, the height of `emptyLines` lines of its font.
int plainTextHeight(const QPlainTextEdit* box, int emptyLines);

} // namespace gui
