/*
 * Converts 32-bit integers to and from text. TryStrToInt scans the text once, from left to right:
 * leading spaces, one sign, an optional hex prefix, then digits up to the end. Decimal input is
 * bounded by a limit that depends on the sign, and hex input by its count of significant digits.
 * The magnitude is built unsigned and negated last. StrToInt turns a failed read into
 * EConvertError.
 */
#include "platform/Numbers.h"

#include <cstdint>

namespace {

// Returns 0 to 15 for a hex digit of either case, or -1 for any other character.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

String IntToStr(int value) {
    return String::number(value);
}

bool TryStrToInt(const String& text, int& value) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Only spaces are skipped, and only before the number; a trailing space fails at the digit
    // loop.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    // The prefix comes after the sign, as in "-$1F". "0x" is tried only when at least two
    // characters remain.
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // No digits left fails: "", "   ", "-" and "$" all return false.
    if (i == n)
        return false;

    // Unsigned arithmetic: a hex pattern wraps to 32 bits and "-" may negate INT_MIN.
    std::uint32_t magnitude = 0;
    if (hex) {
        int significant = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i].unicode());
            if (d < 0)
                return false;
            // Leading zeros do not count, so "$000000001" passes, while "$123456789" fails at its
            // ninth digit. "$FFFFFFFF" reads as -1.
            if (significant > 0 || d != 0)
                ++significant;
            if (significant > 8)
                return false;
            magnitude = (magnitude << 4) | std::uint32_t(d);
        }
    } else {
        // "-2147483648" passes and "2147483648" fails. Checking after each digit keeps acc far
        // below 64-bit overflow.
        const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
        std::uint64_t acc = 0;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            acc = acc * 10 + (c - u'0');
            if (acc > limit)
                return false;
        }
        magnitude = std::uint32_t(acc);
    }
    // "-$1" gives 0u - 1 = 0xFFFFFFFF, that is -1; "-2147483648" gives 0x80000000, the lowest int.
    value = int(negative ? 0u - magnitude : magnitude);
    return true;
}

int StrToInt(const String& text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(QStringLiteral("''") + text +
                            QStringLiteral("'' n'est pas une valeur entière valide"));
    return value;
}
