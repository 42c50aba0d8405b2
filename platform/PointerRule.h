#pragma once
// What a right or a middle click does, in every window the program opens.

/// Installs, once, the rule that a right or middle click moves no focus, selects nothing and presses nothing:
/// a right press asks the control under the pointer for its menu, and a middle press in a text field pastes
/// the first line of the primary selection at the pointer, entering the field as a left click does. An open
/// menu or drop-down list still takes every click, to close.
void InstallPointerRule();
