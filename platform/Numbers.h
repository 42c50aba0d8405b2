#pragma once
// Conversions between 32-bit integers and their text.

#include "platform/SysUtils.h"

/// Writes a 32-bit integer in decimal, with "-" before a negative one. Returns the text.
String IntToStr(int value);
/// Reads a 32-bit integer (leading spaces, one sign, decimal or hex after "$", "x" or "0x"); true on success.
bool TryStrToInt(const String& text, int& value);
/// Reads a 32-bit integer as TryStrToInt does. Returns it; raises EConvertError for any other text.
int StrToInt(const String& text);
