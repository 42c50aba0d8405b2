#pragma once
// The system's font configuration, read beside the start-up rather than at the window's first text.

/// Starts reading the system's font configuration on a thread of its own, so that it goes on while the
/// program connects to the display. Call it once, before the application object exists.
void PreloadFontConfiguration();

/// Waits until the reading started by PreloadFontConfiguration is done; returns at once when none was
/// started. A window calls it before it takes a font, so the toolkit never reads the configuration a second
/// time.
void WaitForFontConfiguration();
