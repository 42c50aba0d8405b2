#pragma once
// The main window: placeholder until the layout lands.
