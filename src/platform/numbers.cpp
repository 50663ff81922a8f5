// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace velm {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

} // namespace

double readNumber(QStringView text)
{
    // Gather the characters that belong to the number, then let the standard
    // conversion read them.
    std::string digits;
    bool seenDigit = false, seenPoint = false, seenExponent = false, expectSign = true;
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        const char16_t u = c.unicode();
        if ((u == u'+' || u == u'-') && expectSign) {
            digits += char(u);
            expectSign = false;
        } else if (u >= u'0' && u <= u'9') {
            digits += char(u);
            seenDigit = true;
            expectSign = false;
        } else if (u == u'.' && !seenPoint && !seenExponent) {
            digits += '.';
            seenPoint = true;
            expectSign = false;
        } else if ((u == u'e' || u == u'E' || u == u'd' || u == u'D') && seenDigit && !seenExponent) {
            digits += 'e';
            seenExponent = true;
            expectSign = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    // A dangling exponent ("5E") reads as the mantissa alone.
    while (!digits.empty() && (digits.back() == 'e' || digits.back() == '+' || digits.back() == '-'))
        digits.pop_back();
    // from_chars ignores the locale, which Qt sets from the environment.
    double value = 0.0;
    const char *first = digits.data() + (digits.front() == '+' ? 1 : 0);
    const auto result = std::from_chars(first, digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return 0.0;
    return std::isfinite(value) ? value : 0.0;
}

} // namespace velm
