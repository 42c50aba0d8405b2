#pragma once
// The frame that the window manager draws around a top-level window, known before the window is shown.

#include <optional>
#include <QMargins>
#include <QSize>
#include <Qt>

class QWidget;

/// Returns the frame the toolkit knows around a top-level window: its left, top, right and bottom sides, none
/// on some desktops until the window is on the screen.
QMargins KnownFrame(const QWidget& window);

/// Asks the window manager, the EWMH way, for the frame it would draw around a top-level window with these
/// flags. Returns the frame's left, top, right and bottom sides; nothing when no window manager answers
/// (none runs, it cannot say, the display is not an X server).
/// A window of a fixed size says so: its frame may lack the resize handles. A window manager's answer (or its
/// silence) for a kind of window is kept for the run.
std::optional<QMargins> AskFrameExtents(Qt::WindowFlags flags, std::optional<QSize> fixedSize = std::nullopt);
